#include "ui/sheets/AmountText.h"

#include "data/util/Fmt.h"
#include "data/util/Money.h"
#include "ui/sheets/NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vorimo {

const QString AmountText::kError = QStringLiteral("Enter an amount above zero");
const QString AmountText::kDigits = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");

namespace {

// Commas only between groups of three digits of the whole part, at most two decimals; the
// whole part or the decimals may be left out (".5", "5."), not both.
const QRegularExpression& grammar() {
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)?(?:\\.[0-9]{0,2})?$"));
    return pattern;
}

bool hasDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

bool AmountText::isWritten(const QString& text) {
    const QString trimmed = text.trimmed();
    return hasDigit(trimmed) && grammar().match(trimmed).hasMatch();
}

bool AmountText::isMiswritten(const QString& text) {
    return hasDigit(text) && !isWritten(text);
}

std::optional<double> AmountText::parse(const QString& text) {
    // Blanks around the figure change nothing; any other slip makes it no amount, rather than
    // another amount than the one meant.
    // Every text written as an amount is written as a number too, with at most two decimals.
    if (!isWritten(text))
        return std::nullopt;
    return NumberText::number(text);
}

std::optional<QString> AmountText::error(const QString& text, const QString& currency) {
    // Digits written another way get the way to write them; nothing like a number, the bare ask.
    if (isMiswritten(text))
        return kDigits;
    const std::optional<double> value = parse(text);
    if (!value || !(*value > 0))
        return kError;
    if (!fits(*value))
        return tooLarge(currency);
    return std::nullopt;
}

QString AmountText::tooLarge(const QString& currency) {
    // One cent above the largest amount taken: the round figure the sentence can name.
    constexpr double ceiling = 1'000'000'000'000.0;
    static_assert(ceiling - kLargest > 0.009 && ceiling - kLargest < 0.011);
    return QStringLiteral("Enter an amount below ") + Fmt::money(ceiling, currency);
}

double AmountText::amount(const QString& text) {
    return parse(text).value_or(0.0);
}

QString AmountText::plain(double amount) {
    if (!std::isfinite(amount))
        return {};
    if (std::trunc(amount) == amount)
        return QString::number(amount, 'f', 0);
    // The cents of the amount as written in decimals: 1.005 gives 1.01, not 1.00.
    return QString::number(amounts::decimalUnits(amount, 2) / 100.0, 'f', 2);
}

QString AmountText::plainRounded(double number) {
    if (!std::isfinite(number))
        return {};
    return plain(amounts::decimalUnits(number, 2) / 100.0);
}

bool AmountText::isTypable(const QString& text, bool allowComma) {
    return std::all_of(text.begin(), text.end(), [allowComma](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
               (allowComma && c == QLatin1Char(','));
    });
}

} // namespace vorimo
