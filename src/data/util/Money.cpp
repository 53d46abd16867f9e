#include "data/util/Money.h"

#include <cmath>

namespace vorimo::amounts {

double roundToUnits(double amount) {
    return std::round(amount);
}

double roundToCents(double amount) {
    return std::round(amount * 100.0) / 100.0;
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
