/*
 * Keeps the payment purposes as function-local statics, each built at its first call and then
 * handed out by const reference for the rest of the run.
 */
#include "data/models/PaymentPurpose.h"

namespace vorimo {

const PaymentPurpose& PaymentPurpose::contribution() {
    static const PaymentPurpose purpose{QStringLiteral("contribution"), QStringLiteral("Savings")};
    return purpose;
}

const PaymentPurpose& PaymentPurpose::repayment() {
    static const PaymentPurpose purpose{QStringLiteral("repayment"), QStringLiteral("Loan repayment")};
    return purpose;
}

const PaymentPurpose& PaymentPurpose::fine() {
    static const PaymentPurpose purpose{QStringLiteral("fine"), QStringLiteral("Fine")};
    return purpose;
}

const QList<PaymentPurpose>& PaymentPurpose::all() {
    // Holds copies of the three; calling their functions here builds them first if nothing has
    // used them yet.
    static const QList<PaymentPurpose> purposes{contribution(), repayment(), fine()};
    return purposes;
}

} // namespace vorimo
