/*
 * Reads the officer dashboard from one JSON object, passing each section to the reader of its own
 * type. The figures are the exception: they stay as JSON and are read by key when a getter is
 * called, counts through the plain integer read and money through moneyFigure. The getters hold no
 * state of their own, so a change to the kept JSON shows at the next call.
 */
#include "data/models/Dashboard.h"

#include "data/util/JsonRead.h"

#include <cmath>

namespace vorimo {
namespace {

// A money figure. A sum the device made that overflowed stays infinite, so that it shows as what it
// is and never as the 0 a lenient read gives what is no number (a server's JSON holds no infinity).
double moneyFigure(const Json& values, const char* key) {
    const auto it = values.find(key);
    // Both infinities pass, whatever their sign; a missing key, an integer, a text or a NaN goes
    // on to the lenient read below.
    if (it != values.end() && it->is_number_float() && std::isinf(it->get<double>()))
        return it->get<double>();
    return JsonRead(values).number(key);
}

} // namespace

Figures Figures::fromJson(const Json& object) {
    // Anything but an object is replaced by an empty one, so the getters then simply find no keys.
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
// Money getters share moneyFigure so that an overflowed sum looks the same in each of them; a new
// money getter should use it too.
double Figures::freshPrincipalDisbursed() const {
    return moneyFigure(values, "freshPrincipalDisbursed");
}
double Figures::groupNetWorth() const {
    return moneyFigure(values, "groupNetWorth");
}
double Figures::interestPlusMonthlyFee() const {
    return moneyFigure(values, "interestPlusMonthlyFee");
}
double Figures::outstandingBalance() const {
    return moneyFigure(values, "outstandingBalance");
}
double Figures::overdueAmount() const {
    return moneyFigure(values, "overdueAmount");
}
double Figures::totalChama() const {
    return moneyFigure(values, "totalChama");
}
double Figures::totalContributions() const {
    return moneyFigure(values, "totalContributions");
}
double Figures::totalRepaid() const {
    return moneyFigure(values, "totalRepaid");
}
double Figures::trueCashAvailable() const {
    return moneyFigure(values, "trueCashAvailable");
}
QStringList Figures::membersOnPenaltyRate() const {
    return JsonRead(values).strings("membersOnPenaltyRate");
}

CashFlowRow CashFlowRow::fromJson(const Json& object) {
    const JsonRead r(object);
    // Money in is added up here from two keys: contributions of 1500 and repayments of 500 give
    // 2000.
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
