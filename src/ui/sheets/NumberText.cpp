/*
 * Reads typed figures strictly and writes them back in a form that number reads again. The grammar
 * decides what counts as a number before any conversion, and plain leaves figures of up to two
 * decimals to AmountText.
 */
#include "ui/sheets/NumberText.h"

#include "data/util/Money.h"
#include "ui/sheets/AmountText.h"

#include <QRegularExpression>

#include <cmath>

namespace vorimo {
namespace {

// A whole part, a point and decimals; either part may be left out (".5", "5."), not both.
const QRegularExpression& numberGrammar() {
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)(?:\\.[0-9]*)?$|^\\.[0-9]+$"));
    return pattern;
}

} // namespace

const QString NumberText::kDecimalPoint = QStringLiteral("Write the decimals with a point, like 7.5");

bool NumberText::commaForPoint(const QString& text) {
    return text.contains(QLatin1Char(',')) &&
           AmountText::isTypable(QString(text).replace(u',', u'.').trimmed(), false);
}

std::optional<double> NumberText::number(const QString& text) {
    QString digits = text.trimmed();
    // The grammar is tested while the commas are still there; removing them first would turn "2,5"
    // into 25.
    if (!numberGrammar().match(digits).hasMatch())
        return std::nullopt;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString NumberText::plain(double value) {
    if (!std::isfinite(value))
        return {};
    constexpr double kScale = 1e6;
    // Half away from zero on the decimal digits, as the amounts round.
    const double kept = amounts::decimalUnits(value, 6) / kScale;
    const double cents = amounts::decimalUnits(kept, 2) / 100;
    // 7.5 equals its two-decimal rounding and takes this path. 7.125 is 0.005 away from its own,
    // so it goes on as "7.125000" and loses its zeros; a nonzero later decimal stops the loop
    // before the point.
    if (std::abs(kept - cents) < 0.5 / kScale)
        return AmountText::plain(cents);
    QString text = QString::number(kept, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace vorimo
