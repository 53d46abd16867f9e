/*
 * Tells whether one kind matches on both sides, from its five lists alone.
 */
#include "data/exchange/ReconSection.h"

namespace vorimo {

bool ReconSection::atPar() const {
    return onlyHere.isEmpty() && onlyThere.isEmpty() && furtherHere.isEmpty() && furtherThere.isEmpty() &&
           different.isEmpty();
}

} // namespace vorimo
