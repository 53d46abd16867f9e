#include "ui/sheets/AmountText.h"

#include "data/util/Fmt.h"
#include "data/util/Money.h"

#include <cmath>

namespace vorimo {

const QString AmountText::kError = QStringLiteral("Enter an amount above zero");

std::optional<double> AmountText::parse(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(','));
    // One decimal number and nothing else: digits with at most one point, at least one digit.
    int points = 0;
    int figures = 0;
    for (const QChar c : digits) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++figures;
        else
            return std::nullopt;
    }
    if (figures == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // A run of digits too long for a double overflows to infinity: that is no amount either.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString> AmountText::error(const QString& text, const QString& currency) {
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
    return QString::number(amount, 'f', 2);
}

QString AmountText::plainRounded(double number) {
    if (!std::isfinite(number))
        return {};
    return plain(money::roundToCents(number));
}

QString AmountText::filtered(const QString& text, bool allowComma) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
            (allowComma && c == QLatin1Char(',')))
            out.append(c);
    }
    return out;
}

} // namespace vorimo
