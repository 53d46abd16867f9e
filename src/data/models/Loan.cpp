/*
 * Builds a loan from JSON and writes its rate for display. The money figures are taken as given:
 * nothing here recomputes the balance from the payable and repaid sums. The status name and
 * overdue flag come from the nested "status" object.
 */
#include "data/models/Loan.h"

#include "data/util/JsonRead.h"
#include "data/util/Money.h"

namespace vorimo {

Loan Loan::fromJson(const Json& object) {
    const JsonRead r(object);
    const Json status = r.obj("status");
    const Json rate = r.obj("rate");
    const Json product = r.obj("product");
    const JsonRead s(status);
    std::optional<QString> rateName = JsonRead(rate).strOrNull("name");
    // The rate's own name wins; a loan whose rate has none but whose product is named "Emergency"
    // shows "Emergency", and with neither the name stays empty.
    if (!rateName)
        rateName = JsonRead(product).strOrNull("name");
    return Loan{
        .id = r.integer("id"),
        .code = r.str("code"),
        .memberName = r.str("memberName"),
        .amount = r.number("amount"),
        .interestRate = r.number("interestRate"),
        .interest = r.number("interest"),
        .totalPayable = r.number("totalPayable"),
        .totalRepaid = r.number("totalRepaid"),
        .balance = r.number("balance"),
        .minimumDue = r.number("minimumDue"),
        .minimumOutstanding = r.number("minimumOutstanding"),
        .metMinimum = r.flag("metMinimum"),
        .isOpen = r.flag("isOpen"),
        .onPenaltyRate = r.flag("onPenaltyRate"),
        .dateIssued = r.dateOrNull("dateIssued"),
        .dueDate = r.dateOrNull("dueDate"),
        .statusName = s.strOrNull("name"),
        .overdue = s.flag("overdue"),
        .rateName = rateName,
        .freshDisbursement = r.number("freshDisbursement"),
        .rolledAmount = r.number("rolledAmount"),
        .notes = r.strOrNull("notes"),
    };
}

QString Loan::ratePercent() const {
    // Adding 0.0 turns a negative zero into 0, so a tiny negative rate never shows "-0%".
    const double percent = amounts::decimalUnits(interestRate, 2) + 0.0;
    // The value is already whole, so no decimals are printed: 0.07 becomes 7 and then "7%".
    return QString::number(percent, 'f', 0) + QLatin1Char('%');
}

} // namespace vorimo
