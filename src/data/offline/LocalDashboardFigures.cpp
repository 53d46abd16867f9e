#include "data/offline/LocalDashboardFigures.h"

#include "data/offline/LocalFigures.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace vorimo::LocalDashboardFigures {
namespace {

// Amounts per month number, 1 to 12; index 0 is unused.
using MonthSums = std::array<double, 13>;

void addInMonth(MonthSums& sums, const std::optional<QDateTime>& date, int year, double amount) {
    if (date && date->date().year() == year)
        sums[date->date().month()] += amount;
}

void addByNumber(MonthSums& sums, qint64 month, double amount) {
    if (month >= 1 && month <= 12)
        sums[month] += amount;
}

} // namespace

Figures figures(const LocalSnapshot& s, const QList<Loan>& loans) {
    double totalContributions = 0;
    qint64 pendingContributions = 0;
    const int currentMonth = s.now.date().month();
    for (const ContributionRow& c : s.contributions) {
        if (c.paidOn)
            totalContributions += c.amount;
        else if (c.month <= currentMonth)
            ++pendingContributions;
    }
    double totalRepaid = 0;
    for (const RepaymentRow& r : s.repayments)
        totalRepaid += r.amount;
    double totalChama = 0;
    for (const PayoutRow& p : s.payouts)
        if (!p.scheduled)
            totalChama += p.amount;
    double freshPrincipal = 0;
    for (const LoanRow& l : s.loans)
        freshPrincipal += l.freshDisbursement;
    double expenses = 0;
    for (const ExpenseRow& e : s.expenses)
        expenses += e.totalCost;
    double finesPaid = 0;
    for (const FineRow& f : s.fines)
        finesPaid += f.amountPaid;
    double welfarePaid = 0;
    for (const ClaimRow& c : s.claims)
        if (c.status == QLatin1String("Paid"))
            welfarePaid += c.amountApproved;

    double interest = 0;
    double outstanding = 0;
    double overdueAmount = 0;
    qint64 openLoans = 0;
    qint64 overdueLoans = 0;
    QStringList onPenalty;
    QSet<QString> named;
    for (const Loan& l : loans) {
        interest += l.interest;
        if (!l.isOpen)
            continue;
        ++openLoans;
        outstanding += l.balance;
        if (l.overdue) {
            ++overdueLoans;
            overdueAmount += l.balance;
        }
        if (l.onPenaltyRate && !named.contains(l.memberName)) {
            named.insert(l.memberName);
            onPenalty << l.memberName;
        }
    }
    qint64 activeMembers = 0;
    for (const MemberRow& m : s.members)
        if (m.status.toLower() == QLatin1String("active"))
            ++activeMembers;
    qint64 pendingApplications = 0;
    for (const ApplicationRow& a : s.applications)
        if (a.status == QLatin1String("Submitted"))
            ++pendingApplications;
    qint64 pendingClaims = 0;
    for (const ClaimRow& c : s.claims)
        if (c.status == QLatin1String("Submitted"))
            ++pendingClaims;

    // Left to right, as the server adds them.
    const double cash =
        totalContributions + totalRepaid - freshPrincipal - expenses - totalChama + finesPaid - welfarePaid;
    Json names = Json::array();
    for (const QString& n : std::as_const(onPenalty))
        names.push_back(n.toStdString());

    Figures out;
    out.values = {{"totalContributions", totalContributions},
                  {"totalRepaid", totalRepaid},
                  {"outstandingBalance", outstanding},
                  {"totalChama", totalChama},
                  {"freshPrincipalDisbursed", freshPrincipal},
                  {"interestPlusMonthlyFee", interest},
                  {"trueCashAvailable", cash},
                  {"groupNetWorth", cash + outstanding},
                  {"overdueAmount", overdueAmount},
                  {"activeMembers", activeMembers},
                  {"openLoans", openLoans},
                  {"overdueLoans", overdueLoans},
                  {"pendingContributions", pendingContributions},
                  {"pendingLoanApplications", pendingApplications},
                  {"pendingWelfareClaims", pendingClaims},
                  {"membersOnPenaltyRate", std::move(names)}};
    return out;
}

QList<CashFlowRow> cashFlow(const LocalSnapshot& s) {
    int year = 2000;
    for (const ContributionRow& c : s.contributions)
        if (c.paidOn)
            year = std::max(year, c.paidOn->date().year());
    for (const LoanRow& l : s.loans)
        if (l.dateIssued)
            year = std::max(year, l.dateIssued->date().year());
    const QDate today = s.now.date();
    const int lastMonth = year == today.year() ? today.month() : 12;

    // One sum per term, added term by term as the server does, so both agree to the last cent.
    MonthSums contributions{}, repayments{}, fines{}, loans{}, payouts{}, expenses{};
    for (const ContributionRow& c : s.contributions)
        if (c.paidOn)
            addByNumber(contributions, c.month, c.amount);
    for (const RepaymentRow& r : s.repayments)
        addInMonth(repayments, r.paidOn, year, r.amount);
    for (const FineRow& f : s.fines)
        addInMonth(fines, f.date, year, f.amountPaid);
    for (const LoanRow& l : s.loans)
        addInMonth(loans, l.dateIssued, year, l.freshDisbursement);
    for (const PayoutRow& p : s.payouts)
        if (!p.scheduled)
            addByNumber(payouts, p.month, p.amount);
    for (const ExpenseRow& e : s.expenses)
        addInMonth(expenses, e.paidOn, year, e.totalCost);

    QList<CashFlowRow> rows;
    double running = 0;
    for (int k = 1; k <= lastMonth; ++k) {
        const double in = contributions[k] + repayments[k] + fines[k];
        const double out = loans[k] + payouts[k] + expenses[k];
        running += in - out;
        rows << CashFlowRow{LocalFigures::monthName(k).left(3), in, running};
    }
    return rows;
}

} // namespace vorimo::LocalDashboardFigures
