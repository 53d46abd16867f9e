#pragma once

namespace vorimo::amounts {

// Amounts are doubles in the group's currency. These are the only roundings money takes;
// none of them rounds half to even.

// The largest amount anyone types. An amount from outside (a file, a server) beyond it, either way,
// is no amount: a thousand of them would not yet overflow a sum, one 1e308 would.
inline constexpr double kLargestAmount = 999'999'999'999.99;

// Two amounts are the same when they differ by less than half a cent.
inline constexpr double kTolerance = 0.005;

// Stored and shown figures round alike, half away from zero on the amount's decimal form (its
// shortest digits, read to twelve significant digits, or to two past the rounding place where that
// lies deeper), so a figure shown is the figure summed, and a product that lands a hair below a
// half in binary (3000 x 0.0725 is 217.49999999999997) rounds as the half it is. Neither answers
// -0; a value that is not finite is answered unchanged.
// To whole units: 2.5 -> 3, -2.5 -> -3.
double roundToUnits(double amount);
// To cents: 1.005 -> 1.01, though its binary value is 1.00499...; 2.675 -> 2.68.
double roundToCents(double amount);
// Half away from zero at `places` decimals (negative: at tens, hundreds ...) of the value's
// decimal form as above, rather than of its binary product with a power of ten: 1.005 at 2 gives
// 101 where 1.005 * 100 is 100.4999..., 0.07125 at 4 gives 713, 217.49999999999997 at 0 gives
// 218. Answers the whole number of 10^-places (never -0): the cents of an amount, the hundredths
// of a percent of a rate.
double decimalUnits(double value, int places);
// Up to the next multiple of step (step > 0); an exact multiple stays.
double roundUpToMultiple(double amount, double step);
bool same(double a, double b);
// Whether amount reaches target at the cent: short by at most half a cent. Sums of amounts carry
// binary noise (1350.35 + 1000.3 + 349.35 adds up to 2699.9999999999995), so a sum compared with
// a due, a balance or a limit goes through here, never through a bare >=.
bool atLeast(double amount, double target);

} // namespace vorimo::amounts
