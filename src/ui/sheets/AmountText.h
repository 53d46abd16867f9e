#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// How the sheets read and write amounts typed as text: digits with "." and ",", commas being
// only for the eye. A text written with a slip ("2,5", "12.345", "2,5OO") is no amount, never
// read as another one.
class AmountText final {
public:
    AmountText() = delete;

    // The largest amount a field takes. Every amount up to it is held exactly to the cent in a
    // double, and so are the group's sums of such amounts; a larger one would be stored as
    // another number than the one typed.
    static constexpr double kLargest = 999'999'999'999.99;

    // The one check of every amount field: none when the text is an amount above zero and not
    // above kLargest; kDigits for digits not written as an amount ("2,5", "1,2345", "12.345",
    // "-5", "1e5", "1.2.3"); kError for a text without digits, zero, and a number too long to be
    // finite; the bound's sentence, in `currency` (the group's), above kLargest.
    static std::optional<QString> error(const QString& text, const QString& currency);
    // Whether an amount is within the bound (negative and zero amounts are, here).
    static bool fits(double amount) { return amount <= kLargest; }
    // The bound's sentence: "Enter an amount below KES 1,000,000,000,000".
    static QString tooLarge(const QString& currency);
    // Whether the text is written as an amount: blanks around it aside, digits with commas only
    // between groups of three of the whole part ("2,500", "1,250,000.50") and at most two
    // decimals after one point (".5" and "2500." too). Its value may still be zero or too large.
    static bool isWritten(const QString& text);
    // Digits written otherwise than as an amount: the texts kDigits is for.
    static bool isMiswritten(const QString& text);
    // The amount of a text that passed error(); commas are dropped. 0 for anything else.
    static double amount(const QString& text);
    // An amount written to pre-fill a field: plain digits, no decimals when whole, else two
    // ("3000", "125.50"), so that amount() reads back the same number. Empty when not finite.
    static QString plain(double amount);
    // plain() of the number rounded to cents first, so that the error of a product (0.07 × 100
    // is 7.000000000000001) is not taken for decimals: "7", not "7.00".
    static QString plainRounded(double number);
    // Whether every character is one a field takes: 0-9, "." and "," ("," only if allowComma).
    static bool isTypable(const QString& text, bool allowComma = true);
    // The number of a text isWritten() takes, commas dropped; none for any other text and for a
    // number too long to be finite.
    static std::optional<double> number(const QString& text) { return parse(text); }

    static const QString kError;
    static const QString kDigits;

private:
    static std::optional<double> parse(const QString& text);
};

} // namespace vorimo
