#include "data/util/Money.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorimo::amounts {

namespace {

// Half away from zero at 0 or 2 decimals of the amount's decimal form. The binary product with the
// power of ten rounds the same way unless it lies within its own noise of a half: only there are
// the decimal digits read, which costs ten times as much.
double halfAwayAt(double amount, int places, double scale) {
    const double scaled = amount * scale;
    const double fromHalf = std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5);
    // The product is within a few units in the last place of the decimal value times the scale;
    // this margin is a thousand times that.
    if (fromHalf > 1e-12 * (1.0 + std::fabs(scaled)))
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
    // The shortest round-trip digits d1 d2 ... dk and exponent e: value = d1.d2...dk * 10^e.
    char buf[40];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view sci(buf, std::size_t(written.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string digits;
    for (const char c : sci.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    // The whole part of value * 10^places has this many of the digits.
    const long long whole = static_cast<long long>(exponent) + places + 1;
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
    double magnitude = 0;
    const auto read = std::from_chars(units.data(), units.data() + units.size(), magnitude);
    // Beyond a double's range the scaled value is infinite, as the binary product would be.
    if (read.ec == std::errc::result_out_of_range)
        magnitude = HUGE_VAL;
    // A negative value that rounds to nothing is 0, never -0.
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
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
