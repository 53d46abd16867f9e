#pragma once

#include "session/net/ApiResponse.h"

#include <QString>

namespace vorimo::ServerAmounts {

// Refuses a read's answer that holds an amount past what any amount can be, as the exchange
// refuses one in a file (amounts::outOfRange): the value of a member the records read as a number,
// wherever it stands, or a number written past a double's range anywhere (which no JSON value
// holds, so the body could not be decoded), the words NaN, Infinity and -Infinity included. Throws
// ApiException with outOfRangeMessage(member) and the answer's status; an answer without such an amount
// passes unchanged.
void check(const ApiResponse& answer);

// The body of an answer as far as it can be read: the body as decoded, or, for one declared JSON
// that did not decode only because numbers in it are past a double's range or are the words NaN,
// Infinity and -Infinity, the document with each such number read as the largest double of its
// sign, NaN as the positive one (out of range as an amount, as it was). For
// a write, whose answer comes after the write: what it says must not hide that the write landed.
Json readableBody(const ApiResponse& answer);

// "The server sent an amount out of range in “amount”." (without a member: "... in its answer.")
QString outOfRangeMessage(const QString& member);

} // namespace vorimo::ServerAmounts
