#include "ui/sheets/RuleText.h"

#include "data/models/InterestRate.h"
#include "data/util/Money.h"

#include <QLocale>

#include <cmath>

namespace vorimo {

QString RuleText::minimumRepayment(const std::optional<Rules>& rules) {
    const double rate =
        rules && std::isfinite(rules->minimumRepaymentRate) ? rules->minimumRepaymentRate : 0.2;
    return InterestRate::percent(rate);
}

QString RuleText::savingsMultiple(const std::optional<Rules>& rules) {
    const double times = rules ? rules->loanToSavingsMultiplier : 0.0;
    // Without the group's multiplier (rules not loaded, or none set) no figure is stated: "twice"
    // would be a guess.
    if (!std::isfinite(times) || times <= 0)
        return QStringLiteral("a multiple of");
    if (amounts::same(times, 2.0))
        return QStringLiteral("twice");
    if (amounts::same(times, 1.0))
        return QStringLiteral("once");
    const double rounded = amounts::decimalUnits(times, 2) / 100.0;
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest) + QStringLiteral(" times");
}

} // namespace vorimo
