/*
 * Reads a fine from JSON and decides from the unpaid part alone whether it is settled.
 */
#include "data/models/Fine.h"

#include "data/util/JsonRead.h"
#include "data/util/Money.h"

namespace vorimo {

Fine Fine::fromJson(const Json& object) {
    const JsonRead r(object);
    return Fine{
        .amount = r.number("amount"),
        .outstanding = r.number("outstanding"),
        .date = r.dateOrNull("date"),
        .reason = r.strOrNull("reason"),
    };
}

bool Fine::isCleared() const {
    // With 0.004 left the fine is cleared, with 0.01 it is not.
    return outstanding < amounts::kTolerance;
}

} // namespace vorimo
