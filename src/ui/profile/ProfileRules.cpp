/*
 * Turns a group's Rules into rows of text for display. ruleRows() states the savings, repayment
 * and roll-over rules and adds the loan limit, fee and fines where they are set. rateRows() lists
 * the interest rates, or builds two rows from the rules' own figures when there are none.
 */
#include "ui/profile/ProfileRules.h"

#include "data/util/Fmt.h"
#include "data/util/Money.h"

namespace vorimo {

QString wholePercent(double rate) {
    // Not a cast to an integer: a rate from the server may be far past what an int64 holds.
    // The whole percent of the rate as written in decimals: 0.285 is 29 %.
    return Fmt::count(amounts::decimalUnits(rate, 2));
}

// Rounds to hundredths, then trims trailing zeros and after them a bare point: 1.5 goes through
// "1.50" to "1.5", and 2 through "2.00" and "2." to "2". The fixed two decimals guarantee a point,
// which stops the trimming before the whole part, so 10 ends as "10" and not "1".
QString multiplierText(double multiplier) {
    QString text = QString::number(amounts::decimalUnits(multiplier, 2) / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QList<RuleRow> ruleRows(const Rules& rules, const QString& currency) {
    QList<RuleRow> rows;
    rows.append({Icon::named("savings"), QStringLiteral("Monthly savings"),
                 Fmt::money(rules.monthlyContribution, currency) + QStringLiteral(" by the ") +
                     Fmt::ordinal(rules.contributionDueDay)});
    rows.append(
        {Icon::named("percent"), QStringLiteral("Minimum repayment"),
         wholePercent(rules.minimumRepaymentRate) + QStringLiteral("% of the principal + the interest")});
    if (rules.loanToSavingsMultiplier > 0)
        rows.append({Icon::named("account_balance"), QStringLiteral("Loan limit"),
                     multiplierText(rules.loanToSavingsMultiplier) +
                         QStringLiteral("\u00d7 savings, less what you owe")});
    if (rules.serviceFee > 0)
        rows.append({Icon::named("autorenew"), QStringLiteral("Merry-go-round fee"),
                     Fmt::money(rules.serviceFee, currency)});
    // One fine above 0 is enough to state both, so the other may read as a zero amount.
    if (rules.absentFine > 0 || rules.lateArrivalFine > 0)
        rows.append({Icon::named("gavel"), QStringLiteral("Meeting fines"),
                     Fmt::money(rules.absentFine, currency) + QStringLiteral(" absent \u00b7 ") +
                         Fmt::money(rules.lateArrivalFine, currency) + QStringLiteral(" late")});
    rows.append({Icon::named("update"), QStringLiteral("Roll-over"),
                 QStringLiteral("Balance rounded up to the next 5")});
    return rows;
}

QList<RateRow> rateRows(const Rules& rules) {
    const QString reducingLabel = QStringLiteral("Minimum met");
    const QString penaltyLabel = QStringLiteral("New loan / minimum missed");
    QList<RateRow> rows;
    // These two rows carry no InterestRate, which is how the profile screen knows that there is no
    // rate to open for editing.
    if (rules.interestRates.isEmpty()) {
        rows.append({reducingLabel,
                     wholePercent(rules.reducingBalanceRate) + QStringLiteral("% reducing balance"), true,
                     std::nullopt});
        rows.append({penaltyLabel, wholePercent(rules.initialPenaltyRate) + QStringLiteral("% penalty rate"),
                     false, std::nullopt});
        return rows;
    }
    for (const InterestRate& rate : rules.interestRates) {
        QString label = rate.isReducing ? reducingLabel : penaltyLabel;
        if (!rate.isActive)
            label += QStringLiteral(" \u00b7 inactive");
        // The rate travels with its row, so a tap on the row can open that very rate.
        rows.append({label, rate.name(), rate.isReducing, rate});
    }
    return rows;
}

} // namespace vorimo
