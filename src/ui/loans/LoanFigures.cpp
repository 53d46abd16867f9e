/*
 * Turns one loan's amounts into the fractions, amounts and sentences its page shows. Nothing is
 * stored: each result comes from the arguments alone. Money is worded by the caller's MoneyText,
 * which must hold a callable since calling an empty std::function throws. The loan's metMinimum
 * flag picks the wording of the minimum's title and note and of the roll-over question, so the
 * three agree.
 */
#include "ui/loans/LoanFigures.h"

#include "data/models/InterestRate.h"
#include "data/util/AmountRange.h"
#include "data/util/Fmt.h"
#include "data/util/Money.h"

#include <algorithm>

namespace vorimo {

double LoanFigures::toTotal(const Loan& loan) {
    // The test keeps a zero total out of the division. 1,500 repaid of 6,000 gives 0.25; an
    // overpaid loan stops at 1.
    if (loan.totalPayable > 0)
        return std::clamp(loan.totalRepaid / loan.totalPayable, 0.0, 1.0);
    return 0;
}

double LoanFigures::toMinimum(const Loan& loan) {
    // With no minimum due there is nothing left to meet, hence 1 below where toTotal gives 0.
    if (loan.minimumDue > 0)
        return std::clamp(loan.totalRepaid / loan.minimumDue, 0.0, 1.0);
    return 1;
}

double LoanFigures::rollOverBase(double balance) {
    return amounts::roundUpToMultiple(balance, 5);
}

double LoanFigures::mpesaAmount(const Loan& loan) {
    // With 400 of the minimum outstanding on a balance of 5,000 this gives 400; once the minimum
    // is covered, 5,000.
    return loan.minimumOutstanding > 0 ? loan.minimumOutstanding : loan.balance;
}

QString LoanFigures::heroNote(const Loan& loan) {
    QString note = loan.ratePercent() +
                   (loan.onPenaltyRate ? QStringLiteral(" penalty") : QStringLiteral(" reducing")) +
                   QStringLiteral(" rate");
    // Without a due date the note ends after "rate".
    if (loan.dueDate)
        note += QStringLiteral(" · due ") + Fmt::date(*loan.dueDate);
    return note;
}

QString LoanFigures::minimumTitle(const Loan& loan, const MoneyText& money, const Rules& rules) {
    const QString rate = InterestRate::percent(rules.minimumRepaymentRate);
    // The flag decides, not the amounts: it is never recomputed here from minimumOutstanding.
    if (loan.metMinimum)
        return rate + QStringLiteral(" minimum met");
    return money(loan.minimumOutstanding) + QStringLiteral(" to the ") + rate + QStringLiteral(" minimum");
}

QString LoanFigures::minimumNote(const Loan& loan, const MoneyText& money, const Rules& rules) {
    // The amount is the loan's own minimumDue. The bracket explains it, but nothing here adds its
    // parts up, so a changed rule rate alters the words and not the amount.
    QString note = QStringLiteral("Minimum this month: ") + money(loan.minimumDue) + QStringLiteral(" (") +
                   InterestRate::percent(rules.minimumRepaymentRate) + QStringLiteral(" of ") +
                   money(loan.amount) + QStringLiteral(" + ") + money(loan.interest) +
                   QStringLiteral(" interest). ");
    if (loan.metMinimum)
        note += QStringLiteral("What is left rolls over at the ") +
                InterestRate::percent(rules.reducingBalanceRate) + QStringLiteral(" reducing rate.");
    else
        note += QStringLiteral("If it is not met, the balance rolls over at the ") +
                InterestRate::percent(rules.initialPenaltyRate) + QStringLiteral(" penalty rate.");
    return note;
}

QString LoanFigures::rollOverTitle(const Loan& loan) {
    return QStringLiteral("Roll over ") + loan.code + QStringLiteral("?");
}

QString LoanFigures::rollOverMessage(const Loan& loan, const MoneyText& money, const Rules& rules) {
    // The same flag and the same two rates as in minimumNote, so the question names the rate the
    // note announced.
    const QString rate = loan.metMinimum
                             ? QStringLiteral("the ") + InterestRate::percent(rules.reducingBalanceRate) +
                                   QStringLiteral(" reducing rate")
                             : QStringLiteral("the ") + InterestRate::percent(rules.initialPenaltyRate) +
                                   QStringLiteral(" penalty rate (the minimum was not met)");
    // The amount goes through rollOverBase: a balance of 3,742 is told as 3,745.
    return money(rollOverBase(loan.balance)) +
           QStringLiteral(
               " (the balance rounded up to the next 5) moves into a new loan for next month at ") +
           rate + QStringLiteral(".");
}

// The rate is held as a fraction, so it is checked as a percentage: 0.1 is tested as 10.
QString LoanFigures::rolledText(const Loan& next) {
    // A write's answer is not refused for its figures, as a read's is: one out of range, or not
    // given as a number (NaN), is left out.
    if (amounts::outOfRange(Json(next.interestRate * 100.0)))
        return QStringLiteral("Rolled over into ") + next.code + QStringLiteral(".");
    return QStringLiteral("Rolled over into ") + next.code + QStringLiteral(" at ") + next.ratePercent() +
           QStringLiteral(".");
}

} // namespace vorimo
