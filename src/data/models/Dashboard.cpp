#include "data/models/Dashboard.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Figures Figures::fromJson(const Json& object) {
    return Figures{.values = object.is_object() ? object : Json::object()};
}

qint64 Figures::activeMembers() const {
    return JsonRead(values).integer("activeMembers");
}
qint64 Figures::openLoans() const {
    return JsonRead(values).integer("openLoans");
}
qint64 Figures::overdueLoans() const {
    return JsonRead(values).integer("overdueLoans");
}
qint64 Figures::pendingContributions() const {
    return JsonRead(values).integer("pendingContributions");
}
qint64 Figures::pendingLoanApplications() const {
    return JsonRead(values).integer("pendingLoanApplications");
}
qint64 Figures::pendingWelfareClaims() const {
    return JsonRead(values).integer("pendingWelfareClaims");
}
double Figures::freshPrincipalDisbursed() const {
    return JsonRead(values).number("freshPrincipalDisbursed");
}
double Figures::groupNetWorth() const {
    return JsonRead(values).number("groupNetWorth");
}
double Figures::interestPlusMonthlyFee() const {
    return JsonRead(values).number("interestPlusMonthlyFee");
}
double Figures::outstandingBalance() const {
    return JsonRead(values).number("outstandingBalance");
}
double Figures::overdueAmount() const {
    return JsonRead(values).number("overdueAmount");
}
double Figures::totalChama() const {
    return JsonRead(values).number("totalChama");
}
double Figures::totalContributions() const {
    return JsonRead(values).number("totalContributions");
}
double Figures::totalRepaid() const {
    return JsonRead(values).number("totalRepaid");
}
double Figures::trueCashAvailable() const {
    return JsonRead(values).number("trueCashAvailable");
}
QStringList Figures::membersOnPenaltyRate() const {
    return JsonRead(values).strings("membersOnPenaltyRate");
}

CashFlowRow CashFlowRow::fromJson(const Json& object) {
    const JsonRead r(object);
    return CashFlowRow{
        .label = r.str("label"),
        .moneyIn = r.number("contributions") + r.number("repayments"),
        .runningCash = r.number("runningCash"),
    };
}

Dashboard Dashboard::fromJson(const Json& object) {
    const JsonRead r(object);
    return Dashboard{
        .figures = Figures::fromJson(r.obj("figures")),
        .cashFlow = r.list("cashFlow", CashFlowRow::fromJson),
        .dueSoon = r.list("dueSoon", Loan::fromJson),
        .rotation = Rotation::fromJson(r.obj("rotation")),
        .recentContributions = r.list("recentContributions", Contribution::fromJson),
    };
}

} // namespace vorimo
