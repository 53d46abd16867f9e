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
};

} // namespace vorimo
