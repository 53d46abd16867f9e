#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// How the sheets read and write amounts typed as text: digits with "." and ",", commas being
// only for the eye.
class AmountText final {
public:
    AmountText() = delete;

    // The one message of every amount field, or none when the text is an amount above zero.
    // Empty text, a lone point, "1.2.3" and a number too long to be finite are no amounts.
    static std::optional<QString> error(const QString& text);
    // The amount of a text that passed error(); commas are dropped. 0 for anything else.
    static double amount(const QString& text);
    // An amount written to pre-fill a field: plain digits, no decimals when whole, else two
    // ("3000", "125.50"), so that amount() reads back the same number. Empty when not finite.
    static QString plain(double amount);
    // plain() of the number rounded to cents first, so that the error of a product (0.07 × 100
    // is 7.000000000000001) is not taken for decimals: "7", not "7.00".
    static QString plainRounded(double number);
    // The text with every character but 0-9, "." and "," dropped ("," too unless allowComma).
    static QString filtered(const QString& text, bool allowComma = true);
    // The text, commas dropped, read as one decimal number; none for an empty text, a lone
    // point, "1.2.3" and a number too long to be finite.
    static std::optional<double> number(const QString& text) { return parse(text); }

    static const QString kError;

private:
    static std::optional<double> parse(const QString& text);
};

} // namespace vorimo
