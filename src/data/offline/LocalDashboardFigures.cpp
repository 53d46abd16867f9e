/*
 * Works out the officers' dashboard in two stages. rows goes through the snapshot and the loan
 * list once per load and keeps the sums, counts and short lists that don't depend on the time;
 * figures and cashFlow then add what does. Loans are remembered as indexes, so figures must be
 * given the same list, in the same order, as rows was. The monthly sums belong to one cash year,
 * which rows settles before filling them and cashFlow reads back to decide how many months to
 * show.
 */
#include "data/offline/LocalDashboardFigures.h"

#include "data/offline/LocalFigures.h"
#include "data/offline/LocalMerryGoRound.h"

#include <QSet>

#include <algorithm>

namespace vorimo::LocalDashboardFigures {
namespace {

using MonthSums = LocalDashboardRows::MonthSums;

constexpr qsizetype kDueSoon = 6;
constexpr qsizetype kRecent = 8;

// Amounts without a date, or dated in another year, are left out of the monthly sums.
void addInMonth(MonthSums& sums, const std::optional<QDateTime>& date, int year, double amount) {
    if (date && date->date().year() == year)
        sums[date->date().month()] += amount;
}

// The range test keeps the index inside the thirteen slots: month 13 would write past the end, and
// month 0 would land in the unused slot.
void addByNumber(MonthSums& sums, qint64 month, double amount) {
    if (month >= 1 && month <= 12)
        sums[month] += amount;
}

// The first `count` items in the order `before` sorts them, equal ones in the order offered:
// what a stable sort would put first, in one pass and without sorting the rest.
template <class T, class Before> class FirstFew final {
public:
    // The count must be at least 1, because offer reads the last item of a full list. The order
    // must be strict, answering false for equal items, or ties would not keep their order.
    FirstFew(qsizetype count, Before before)
        : m_count(count)
        , m_before(before) {}

    void offer(const T& item) {
        // A full list turns away an item that doesn't come strictly before its last one, so on a
        // tie the earlier offer stays. This one comparison is all that most late items of a long
        // list cost when they don't qualify.
        if (m_items.size() == m_count && !m_before(item, m_items.back()))
            return;
        // Walks back from the end past the items that the new one precedes and stops at an equal
        // one. With a count of 3 and 3, 5, 8 held, another 5 goes in behind the first 5, and the 8
        // then drops out.
        auto at = m_items.end();
        while (at != m_items.begin() && m_before(item, *(at - 1)))
            --at;
        m_items.insert(at, item);
        if (m_items.size() > m_count)
            m_items.removeLast();
    }
    const QList<T>& items() const { return m_items; }

private:
    qsizetype m_count;
    Before m_before;
    QList<T> m_items;
};

} // namespace

// Collects the time-independent part in several passes. Lists refer to loans by index, while
// recent contributions are copied out as finished records.
LocalDashboardRows rows(const LocalSnapshot& s, const QList<Loan>& loans) {
    LocalDashboardRows out;
    // An unpaid contribution is counted by its month number: month 0 goes to unpaidBeforeJanuary,
    // month 4 to slot 4, and a number above 12 is not counted. figures later adds up the slots
    // that have come due.
    for (const ContributionRow& c : s.contributions) {
        if (c.paidOn)
            out.totalContributions += c.amount;
        else if (c.month < 1)
            ++out.unpaidBeforeJanuary;
        else if (c.month <= 12)
            ++out.unpaidInMonth[std::size_t(c.month)];
    }
    for (const RepaymentRow& r : s.repayments)
        out.totalRepaid += r.amount;
    for (const PayoutRow& p : s.payouts)
        if (!p.scheduled)
            out.totalChama += p.amount;
    for (const LoanRow& l : s.loans)
        out.freshPrincipal += l.freshDisbursement;
    for (const ExpenseRow& e : s.expenses)
        out.expenses += e.totalCost;
    for (const FineRow& f : s.fines)
        out.finesPaid += f.amountPaid;
    for (const ClaimRow& c : s.claims)
        if (c.status == QLatin1String("Paid"))
            out.welfarePaid += c.amountApproved;

    // Earliest due first, undated last; equal dates keep store order.
    static const QDateTime undated(QDate(2100, 1, 1), QTime(0, 0));
    // Compares places in the loan list, not loans, so the list holds small indexes and the loans
    // are read where they are.
    const auto dueBefore = [&loans](qsizetype a, qsizetype b) {
        return loans.at(a).dueDate.value_or(undated) < loans.at(b).dueDate.value_or(undated);
    };
    FirstFew<qsizetype, decltype(dueBefore)> dueSoon(kDueSoon, dueBefore);
    QSet<QString> named;
    for (qsizetype i = 0; i < loans.size(); ++i) {
        const Loan& l = loans.at(i);
        // Added before the open test on purpose of the total: interest covers closed loans too,
        // while the balance and counts below take open ones.
        out.interest += l.interest;
        if (!l.isOpen)
            continue;
        ++out.openLoans;
        out.outstanding += l.balance;
        out.openAt << i;
        dueSoon.offer(i);
        // A member with several open loans on the penalty rate is named once. The set answers
        // whether a name was seen, and the array keeps the order of first appearance.
        if (l.onPenaltyRate && !named.contains(l.memberName)) {
            named.insert(l.memberName);
            out.membersOnPenaltyRate.push_back(l.memberName.toStdString());
        }
    }
    out.dueSoonAt = dueSoon.items();

    for (const MemberRow& m : s.members)
        if (m.status.toLower() == QLatin1String("active"))
            ++out.activeMembers;
    for (const ApplicationRow& a : s.applications)
        if (a.status == QLatin1String("Submitted"))
            ++out.pendingApplications;
    for (const ClaimRow& c : s.claims)
        if (c.status == QLatin1String("Submitted"))
            ++out.pendingClaims;

    // Latest payment first; payments of the same date keep store order.
    const auto paidAfter = [](const ContributionRow* a, const ContributionRow* b) {
        // Both dates are read without a test, so only paid contributions may be offered; the loop
        // below makes sure of that.
        return *a->paidOn > *b->paidOn;
    };
    FirstFew<const ContributionRow*, decltype(paidAfter)> recent(kRecent, paidAfter);
    for (const ContributionRow& c : s.contributions)
        if (c.paidOn)
            recent.offer(&c);
    for (const ContributionRow* c : recent.items())
        out.recentContributions << LocalFigures::contribution(s, *c);

    out.rotation = LocalMerryGoRound::rotation(s);

    // The latest year found among contribution payments and loan issue dates, never below 2000.
    // With a last payment in December 2024 and a last loan in February 2025 it is 2025. Repayment,
    // fine and expense dates don't move it.
    int year = 2000;
    for (const ContributionRow& c : s.contributions)
        if (c.paidOn)
            year = std::max(year, c.paidOn->date().year());
    for (const LoanRow& l : s.loans)
        if (l.dateIssued)
            year = std::max(year, l.dateIssued->date().year());
    // The year must be final before the sums below, since addInMonth drops whatever falls outside
    // it.
    out.cashYear = year;
    // One sum per term, added term by term as the server does, so both agree to the last cent.
    for (const ContributionRow& c : s.contributions)
        if (c.paidOn)
            addByNumber(out.contributionsIn, c.month, c.amount);
    for (const RepaymentRow& r : s.repayments)
        addInMonth(out.repaymentsIn, r.paidOn, year, r.amount);
    for (const FineRow& f : s.fines)
        addInMonth(out.finesIn, f.date, year, f.amountPaid);
    for (const LoanRow& l : s.loans)
        addInMonth(out.loansOut, l.dateIssued, year, l.freshDisbursement);
    for (const PayoutRow& p : s.payouts)
        if (!p.scheduled)
            addByNumber(out.payoutsOut, p.month, p.amount);
    for (const ExpenseRow& e : s.expenses)
        addInMonth(out.expensesOut, e.paidOn, year, e.totalCost);
    return out;
}

Figures figures(const LocalDashboardRows& r, const QList<Loan>& loans, const QDateTime& now) {
    // Contributions count as pending up to and including the current month. In March that is those
    // below January plus slots 1 to 3; an unpaid April is not counted yet.
    qint64 pendingContributions = r.unpaidBeforeJanuary;
    for (int month = 1; month <= now.date().month(); ++month)
        pendingContributions += r.unpaidInMonth[std::size_t(month)];
    double overdueAmount = 0;
    qint64 overdueLoans = 0;
    for (const qsizetype at : r.openAt) {
        const Loan& l = loans.at(at);
        // Only open loans are looked at. One without a due date is not overdue, and neither is one
        // due exactly now.
        if (l.dueDate && *l.dueDate < now) {
            ++overdueLoans;
            overdueAmount += l.balance;
        }
    }

    // Left to right, as the server adds them.
    const double cash = r.totalContributions + r.totalRepaid - r.freshPrincipal - r.expenses - r.totalChama +
                        r.finesPaid - r.welfarePaid;
    Figures out;
    // Net worth is cash plus what open loans still owe. Contributions 1000, repaid 200, principal
    // 500, expenses 50, payouts 100, fines 20 and welfare 30 leave 540 in cash; with 400
    // outstanding the net worth is 940.
    out.values = {{"totalContributions", r.totalContributions},
                  {"totalRepaid", r.totalRepaid},
                  {"outstandingBalance", r.outstanding},
                  {"totalChama", r.totalChama},
                  {"freshPrincipalDisbursed", r.freshPrincipal},
                  {"interestPlusMonthlyFee", r.interest},
                  {"trueCashAvailable", cash},
                  {"groupNetWorth", cash + r.outstanding},
                  {"overdueAmount", overdueAmount},
                  {"activeMembers", r.activeMembers},
                  {"openLoans", r.openLoans},
                  {"overdueLoans", overdueLoans},
                  {"pendingContributions", pendingContributions},
                  {"pendingLoanApplications", r.pendingApplications},
                  {"pendingWelfareClaims", r.pendingClaims},
                  {"membersOnPenaltyRate", r.membersOnPenaltyRate}};
    return out;
}

QList<CashFlowRow> cashFlow(const LocalDashboardRows& r, const QDate& today) {
    // A cash year other than today's is shown through December; the current one stops at today's
    // month.
    const int lastMonth = r.cashYear == today.year() ? today.month() : 12;
    QList<CashFlowRow> rows;
    double running = 0;
    for (int k = 1; k <= lastMonth; ++k) {
        const double in = r.contributionsIn[k] + r.repaymentsIn[k] + r.finesIn[k];
        const double out = r.loansOut[k] + r.payoutsOut[k] + r.expensesOut[k];
        // The running total carries over from month to month. January with 500 in and 200 out
        // gives 300, and February with 100 in and 250 out brings it to 150. Each row shows the
        // money in and this total, not the money out.
        running += in - out;
        rows << CashFlowRow{LocalFigures::monthName(k).left(3), in, running};
    }
    return rows;
}

} // namespace vorimo::LocalDashboardFigures
