#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// How the sheets read and write amounts typed as text: digits with "." and ",", commas being
// only for the eye.
class AmountText final {
public:
    AmountText() = delete;

    // The largest amount a field takes. Every amount up to it is held exactly to the cent in a
    // double, and so are the group's sums of such amounts; a larger one would be stored as
    // another number than the one typed.
    static constexpr double kLargest = 999'999'999'999.99;

    // The one message of every amount field, or none when the text is an amount above zero and
    // not above kLargest. Empty text, a lone point, "1.2.3" and a number too long to be finite
    // are no amounts. `currency` is the group's, for the bound's sentence.
    static std::optional<QString> error(const QString& text, const QString& currency);
    // Whether an amount is within the bound (negative and zero amounts are, here).
    static bool fits(double amount) { return amount <= kLargest; }
    // The bound's sentence: "Enter an amount below KES 1,000,000,000,000".
    static QString tooLarge(const QString& currency);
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
