#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// How the sheets read a figure that is not money (a rate, a multiplier, a count of days): written
// as an amount is (digits, commas only between groups of three of the whole part, one point,
// blanks around it aside) but with as many decimals as typed, so 7.125 % is 7.125. A slip
// ("2,5", "1.2.3", "1e5", "-5") is no number, never read as another one.
class NumberText final {
public:
    NumberText() = delete;

    // The number of the text, commas dropped; none for any other text and for a number too long
    // to be finite.
    static std::optional<double> number(const QString& text);
    // The number as a field shows it again: no decimals when whole, two when two or fewer are
    // needed (7.50), and as many as it holds beyond that (7.125), so a figure reopened and saved
    // unchanged is saved as it was. Noise past the sixth decimal (7.000000000000001) is dropped.
    static QString plain(double value);

    // For figures written without commas (rates, multipliers): a text whose only slip is a comma
    // put for the decimal point ("7,5"), and what to tell its writer.
    static bool commaForPoint(const QString& text);
    static const QString kDecimalPoint;
};

} // namespace vorimo
