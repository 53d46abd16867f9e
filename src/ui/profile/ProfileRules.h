#pragma once

#include "data/models/InterestRate.h"
#include "data/models/Rules.h"
#include "ui/theme/Icon.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorimo {

// One row of the profile's "Group rules" card.
struct RuleRow {
    Icon icon;
    QString label;
    QString value;
};

// One row of the profile's "Loan interest rates" card; `rate` is none for the two fixed rows
// shown when the group lists no rates.
struct RateRow {
    QString label;
    QString value;
    bool reducing = false;
    std::optional<InterestRate> rate;
};

// The rules as the profile states them, amounts in `currency`: monthly savings by the due day's
// ordinal, the minimum repayment, the loan limit (when the multiplier is above 0), the
// merry-go-round fee (when above 0), the meeting fines (when either is above 0), the roll-over.
QList<RuleRow> ruleRows(const Rules& rules, const QString& currency);

// Every rate in the list's order, inactive ones marked; two fixed rows from the rules' own
// rates when the list is empty.
QList<RateRow> rateRows(const Rules& rules);

// A rate as a whole percentage, rounded half away from zero: 0.07 -> "7".
QString wholePercent(double rate);

// A multiplier with the decimals it has, up to two: 2 -> "2", 1.5 -> "1.5".
QString multiplierText(double multiplier);

} // namespace vorimo
