#pragma once

#include "data/models/Contribution.h"
#include "data/models/Dashboard.h"
#include "data/models/Loan.h"
#include "data/models/Rotation.h"
#include "data/offline/LocalSnapshot.h"
#include "data/util/Json.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <array>

namespace vorimo {

// What the officers' dashboard takes from the rows alone, whatever the time: the sums, counts
// and lists that no date changes, made once per load (LocalKeptFigures).
struct LocalDashboardRows {
    // Amounts per month number, 1 to 12; index 0 is unused.
    using MonthSums = std::array<double, 13>;

    double totalContributions = 0; // paid contributions
    double totalRepaid = 0;
    double totalChama = 0; // paid payouts
    double freshPrincipal = 0;
    double expenses = 0;
    double finesPaid = 0;
    double welfarePaid = 0;
    double interest = 0;    // of every loan
    double outstanding = 0; // balances of the open loans
    qint64 openLoans = 0;
    qint64 activeMembers = 0;
    qint64 pendingApplications = 0;
    qint64 pendingClaims = 0;
    // Unpaid contributions by month number: below January, then January to December.
    qint64 unpaidBeforeJanuary = 0;
    std::array<qint64, 13> unpaidInMonth{};
    Json membersOnPenaltyRate = Json::array(); // names, first appearance in store order
    QList<qsizetype> openAt;                   // the open loans' places in the loan list, in store order
    QList<qsizetype> dueSoonAt;                // the first six open loans by due date (undated last)
    QList<Contribution> recentContributions;   // the eight latest payments
    Rotation rotation;

    // The cash flow's year and its sums by month (see cashFlow).
    int cashYear = 2000;
    MonthSums contributionsIn{}, repaymentsIn{}, finesIn{}, loansOut{}, payoutsOut{}, expensesOut{};
};

// The officers' figures and monthly cash flow, derived from one snapshot as of its time.
namespace LocalDashboardFigures {

// The rows' part of the dashboard. loans holds the timeless record of every loan row of the
// snapshot (LocalFigures::timelessLoan), in store order.
LocalDashboardRows rows(const LocalSnapshot& snapshot, const QList<Loan>& loans);

// The sixteen figures of the dashboard as of now, from the rows' part and the same loans.
Figures figures(const LocalDashboardRows& rows, const QList<Loan>& loans, const QDateTime& now);

// One row per month of the latest year that any payment or loan date falls in (at least 2000),
// up to the current month when that year is the current one. Contributions and merry-go-round
// payouts count by their month number alone, whatever their year; repayments, fines, loans and
// expenses by year and month. The running total starts from nothing in January.
QList<CashFlowRow> cashFlow(const LocalDashboardRows& rows, const QDate& today);

} // namespace LocalDashboardFigures
} // namespace vorimo
