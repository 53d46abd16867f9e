/*
 * Derives the figures shown for loans, repayments, members and contributions from the rows of one
 * snapshot. Loans are done in two steps: timelessLoan computes everything that doesn't depend on
 * the time, and dueAsOf adds the overdue state, so the first part can be kept and reused. member
 * builds on loan for its balances, so a member's total and the loan records rest on the same
 * arithmetic.
 */
#include "data/offline/LocalFigures.h"

#include "data/groups/LocalRoles.h"
#include "data/models/InterestRate.h"
#include "data/util/Money.h"

#include <algorithm>

namespace vorimo::LocalFigures {

Loan loan(const LocalSnapshot& s, const LoanRow& l) {
    return dueAsOf(timelessLoan(s, l), s.now);
}

// Takes its own copy of the loan and returns it changed. Pass it a timeless loan: a status name
// already set to Overdue would not be turned back for an earlier time.
Loan dueAsOf(Loan loan, const QDateTime& now) {
    loan.overdue = loan.isOpen && loan.dueDate && *loan.dueDate < now;
    if (loan.overdue)
        loan.statusName = QStringLiteral("Overdue");
    return loan;
}

Loan timelessLoan(const LocalSnapshot& s, const LoanRow& l) {
    const double repaid = s.repaid(l.id);
    Loan out;
    out.id = l.id;
    out.code = l.code;
    out.memberName = s.member(l.memberId).name;
    out.amount = l.amount;
    out.interestRate = l.interestRate;
    out.interest = l.interest;
    out.totalPayable = l.amount + l.interest;
    out.totalRepaid = repaid;
    // Rolled amounts reduce the balance like repayments do. A loan of 10000 with 1000 interest,
    // 4000 repaid and nothing rolled over leaves 7000.
    out.balance = amounts::roundToCents(l.amount + l.interest - repaid - l.rolledAmount);
    // The minimum is a share of the principal plus all the interest. At a rate of 0.2, a loan of
    // 10000 with 1000 interest asks for 3000; after 2500 repaid, 500 is outstanding.
    out.minimumDue = amounts::roundToUnits(l.amount * s.rules.minimumRepaymentRate + l.interest);
    // At the cent: instalments that add up to the minimum meet it, whatever their binary sum.
    out.metMinimum = amounts::atLeast(repaid, out.minimumDue);
    out.minimumOutstanding = out.metMinimum ? 0.0 : amounts::roundToCents(out.minimumDue - repaid);
    const QString status = l.status.toLower();
    // Open is whatever is not one of these three closed statuses, so an unfamiliar or empty status
    // counts as open.
    out.isOpen = status != QLatin1String("fully paid") && status != QLatin1String("rolled over") &&
                 status != QLatin1String("defaulted");
    out.onPenaltyRate = !l.reducing;
    out.dateIssued = l.dateIssued;
    out.dueDate = l.dueDate;
    out.overdue = false;
    out.statusName = l.status;
    out.rateName = InterestRate::describe(l.interestRate, l.reducing);
    out.freshDisbursement = l.freshDisbursement;
    out.rolledAmount = l.rolledAmount;
    out.notes = l.notes;
    return out;
}

Repayment repayment(const LocalSnapshot& s, const RepaymentRow& r) {
    Repayment out;
    out.amount = r.amount;
    // A repayment whose loan isn't found is still listed, with its loan code left unset.
    if (const LoanRow* l = s.findLoan(r.loanId))
        out.loanCode = l->code;
    out.code = r.code;
    out.paidOn = r.paidOn;
    out.notes = r.notes;
    return out;
}

// Adds up a member's savings, open loan balances, unpaid fines and paid turns, then derives the
// net position and loan limit from them. The sums must come first.
Member member(const LocalSnapshot& s, const MemberRow& m) {
    Member out;
    for (const ContributionRow* c : s.contributionsOf(m.id))
        if (c->paidOn)
            out.totalSaved += c->amount;
    for (const LoanRow* l : s.loansOf(m.id)) {
        const Loan figures = loan(s, *l);
        if (figures.isOpen)
            out.loanBalance += figures.balance;
    }
    for (const FineRow* f : s.finesOf(m.id))
        out.finesOutstanding += f->amount - f->amountPaid;
    for (const PayoutRow* p : s.payoutsOf(m.id))
        if (!p->scheduled) {
            ++out.chamaTurns;
            out.chamaReceived += p->amount;
        }
    if (const Row* login = s.loginOf(m)) {
        out.hasLogin = true;
        out.userName = m.memberNumber + QLatin1Char('@') + s.tenant;
        const QStringList roles = LocalRoles::parse(login->value(QStringLiteral("role")).toString());
        out.roles.chairperson = roles.contains(QLatin1String("chairperson"));
        out.roles.treasurer = roles.contains(QLatin1String("treasurer"));
        out.roles.secretary = roles.contains(QLatin1String("secretary"));
        out.roles.administrator = roles.contains(QLatin1String("admin"));
    }
    // Merry-go-round money received plays no part in the net position.
    out.netPosition = out.totalSaved - out.loanBalance - out.finesOutstanding;
    // A multiplier of zero or less leaves the loan limit at its default. With 3 and 2000 saved, a
    // balance of 1500 leaves 4500 to borrow, and a balance of 7000 gives 0 rather than a negative
    // limit.
    const double multiplier = s.rules.loanToSavingsMultiplier;
    if (multiplier > 0)
        out.loanLimit = std::max(multiplier * out.totalSaved - out.loanBalance, 0.0);
    out.id = m.id;
    out.fullName = m.name;
    out.memberNumber = m.memberNumber;
    out.phone = m.phone;
    return out;
}

Contribution contribution(const LocalSnapshot& s, const ContributionRow& c) {
    Contribution out;
    out.memberName = s.member(c.memberId).name;
    out.code = c.code;
    out.amount = c.amount;
    out.paidOn = c.paidOn;
    out.month = monthName(c.month);
    out.isPending = !c.paidOn;
    return out;
}

QString monthName(qint64 month) {
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    // Clamping keeps the index within the table, so month 0 reads as January and 13 as December.
    return QLatin1String(names[std::clamp<qint64>(month, 1, 12) - 1]);
}

} // namespace vorimo::LocalFigures
