/*
 * Tests a raw amount by reducing a number, or any other value's text form, to a double and
 * comparing its size with kLargestAmount.
 */
#include "data/util/AmountRange.h"

#include "data/util/JsonRead.h"
#include "data/util/Money.h"

#include <cmath>

namespace vorimo::amounts {

bool outOfRange(const Json& raw) {
    if (raw.is_null())
        return false;
    double amount = 0.0;
    if (raw.is_number()) {
        amount = raw.get<double>();
    } else {
        const JsonRead::NumberReading reading = JsonRead::readNumber(JsonRead::textForm(raw));
        if (reading.kind == JsonRead::NumberReading::Kind::OutOfRange)
            return true;
        if (reading.kind == JsonRead::NumberReading::Kind::None)
            return false; // no number: read as 0.0, like any other text that does not parse
        amount = reading.value;
    }
    // NaN compares false with any limit, hence the isfinite test; exactly kLargestAmount, of
    // either sign, is in range.
    return !std::isfinite(amount) || std::fabs(amount) > kLargestAmount;
}

} // namespace vorimo::amounts
