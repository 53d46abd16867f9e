#pragma once

#include <QList>
#include <QString>

namespace vorimo {

// What an M-Pesa payment request pays for: the value is sent to the server, the label shown.
struct PaymentPurpose {
    QString value{};
    QString label{};

    // Functions rather than static objects, so other static initialisers may use them safely.
    static const PaymentPurpose& contribution();
    static const PaymentPurpose& repayment();
    static const PaymentPurpose& fine();
    // The three, in the order the payment sheet lists them.
    static const QList<PaymentPurpose>& all();

    bool operator==(const PaymentPurpose&) const = default;
};

} // namespace vorimo
