/*
 * Turns a double into text in two steps: std::to_chars supplies the shortest digits and a decimal
 * exponent, then the position of the decimal point picks one of four layouts. The QString form
 * goes through the same append, so both give the same characters.
 */
#include "data/util/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorimo {

void NumberText::append(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // Scientific notation without a precision gives the shortest round-trip digits, d.ddde±x;
    // the notation is then chosen here rather than by whichever form happens to be shorter.
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, std::size_t(written.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::size_t e = sci.find('e');
    std::string digits;
    for (const char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits.push_back(c);
    // atoi takes the sign as well, so "+03" gives 3.
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    const int k = int(digits.size());
    const int n = exponent + 1; // the value is 0.<digits> times 10^n

    if (negative)
        out.push_back('-');
    // A whole value: 1500 has digits "15" and n = 4, so two zeros are added. Zero has the digit
    // "0" and n = 1, giving "0.0", or "-0.0" when negative.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(std::size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12.5 has "125" and n = 2.
        out.append(digits, 0, std::size_t(n));
        out.push_back('.');
        out.append(digits, std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00123 has "123" and n = -2, so two zeros follow the point.
        out += "0.";
        out.append(std::size_t(-n), '0');
        out += digits;
    } else {
        out.push_back(digits.front());
        if (k > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(n - 1 < 0 ? '-' : '+');
        out += std::to_string(std::abs(n - 1));
    }
}

QString NumberText::of(double value) {
    std::string out;
    append(out, value);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace vorimo
