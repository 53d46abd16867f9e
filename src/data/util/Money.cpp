#include "data/util/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vorimo::amounts {

namespace {

// Significant digits a figure is read to before it is rounded: far beyond any amount's or rate's
// own digits, far short of a double's 15 to 17, where the noise of arithmetic lies.
constexpr long long kMoneyDigits = 12;

// x > 0 as d1.d2...dk * 10^exponent: the shortest digits that read back to x (precision < 0), or
// x correctly rounded to precision + 1 significant digits.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits decimalDigitsOf(double x, int precision) {
    char buf[40];
    const auto written =
        precision < 0 ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific)
                      : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision);
    const std::string_view sci(buf, std::size_t(written.ptr - buf));
    const std::size_t e = sci.find('e');
    DecimalDigits out;
    for (const char c : sci.substr(0, e))
        if (c != '.')
            out.digits.push_back(c);
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), out.exponent);
    return out;
}

// Half away from zero at 0 or 2 decimals of the amount's decimal form. The binary product with the
// power of ten rounds the same way unless it lies within its own noise of a half: only there are
// the decimal digits read, which costs ten times as much.
double halfAwayAt(double amount, int places, double scale) {
    const double scaled = amount * scale;
    const double fromHalf = std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5);
    // Beyond this margin neither the product's noise nor reading the value to twelve significant
    // digits can carry it across the half.
    if (fromHalf > 1e-11 * (1.0 + std::fabs(scaled)))
        return (std::round(scaled) + 0.0) / scale; // + 0.0: no -0
    return decimalUnits(amount, places) / scale;
}

} // namespace

double roundToUnits(double amount) {
    return halfAwayAt(amount, 0, 1.0);
}

double roundToCents(double amount) {
    return halfAwayAt(amount, 2, 100.0);
}

double decimalUnits(double value, int places) {
    if (!std::isfinite(value))
        return value;
    if (value == 0)
        return 0.0;
    const double magnitude = std::fabs(value);
    DecimalDigits form = decimalDigitsOf(magnitude, -1);
    // The whole part of value * 10^places has this many of the digits.
    long long whole = static_cast<long long>(form.exponent) + places + 1;
    // A product or a sum lands a few units in the last place off its decimal value, and
    // 217.49999999999997 (3000 x 0.0725) is no less a half than 217.5: the value is read to twelve
    // significant digits, or to two past the rounding place where that lies deeper.
    const long long kept = std::max<long long>(kMoneyDigits, whole + 2);
    if (kept < static_cast<long long>(form.digits.size())) {
        form = decimalDigitsOf(magnitude, int(kept) - 1);
        whole = static_cast<long long>(form.exponent) + places + 1;
    }
    const std::string& digits = form.digits;
    const long long k = static_cast<long long>(digits.size());
    std::string units;
    bool up = false;
    if (whole <= 0) {
        up = whole == 0 && digits.front() >= '5';
    } else if (whole >= k) {
        units = digits;
        units.append(std::size_t(whole - k), '0');
    } else {
        units = digits.substr(0, std::size_t(whole));
        up = digits[std::size_t(whole)] >= '5';
    }
    if (up) {
        // Away from zero: add one to the kept digits, carrying.
        std::size_t i = units.size();
        while (i > 0 && units[i - 1] == '9')
            units[--i] = '0';
        if (i == 0)
            units.insert(units.begin(), '1');
        else
            ++units[i - 1];
    }
    double rounded = 0;
    const auto read = std::from_chars(units.data(), units.data() + units.size(), rounded);
    // Beyond a double's range the scaled value is infinite, as the binary product would be.
    if (read.ec == std::errc::result_out_of_range)
        rounded = HUGE_VAL;
    // A negative value that rounds to nothing is 0, never -0.
    return value < 0 && rounded != 0 ? -rounded : rounded;
}

double roundUpToMultiple(double amount, double step) {
    if (step <= 0)
        return amount;
    const double units = amount / step;
    const double whole = std::round(units);
    // An amount within rounding noise of a multiple is that multiple.
    if (std::fabs(units - whole) < 1e-9)
        return whole * step;
    return std::ceil(units) * step;
}

bool same(double a, double b) {
    return std::fabs(a - b) < kTolerance;
}

bool atLeast(double amount, double target) {
    // The margin absorbs the noise of the difference itself: 9700 - 9699.995 lands a hair above 0.005.
    constexpr double kEdge = kTolerance + 1e-9;
    return target - amount <= kEdge;
}

} // namespace vorimo::amounts
