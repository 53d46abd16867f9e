#pragma once

#include "data/util/Json.h"

namespace vorimo::amounts {

// Whether a raw JSON value given for an amount (from a file or a server) is past what any amount
// can be: beyond kLargestAmount either way, not finite, or a text no double can hold (the lenient
// reader would take such a text for 0.0 without a word). A text is read as the lenient reader
// reads it (JsonRead::readNumber), so the check sees the value the record is read as; a text that
// is no number at all, and null, pass.
bool outOfRange(const Json& raw);

} // namespace vorimo::amounts
