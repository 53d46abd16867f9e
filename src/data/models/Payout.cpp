/*
 * Reads one payout from JSON, taking its scheduled state from either of two places.
 */
#include "data/models/Payout.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Payout Payout::fromJson(const Json& object) {
    const JsonRead r(object);
    // Needed only for the last field. Either flag is enough: false at the top level with true in
    // status gives true, and status is looked at only when the first is false.
    const Json status = r.obj("status");
    return Payout{
        .id = r.integer("id"),
        .round = r.intOrNull("round"),
        .memberId = r.intOrNull("memberId"),
        .code = r.strOrNull("code"),
        .memberName = r.str("memberName"),
        .amount = r.number("amount"),
        .serviceFee = r.number("serviceFee"),
        .paidOn = r.dateOrNull("paidOn"),
        .month = r.strOrNull("month"),
        .notes = r.strOrNull("notes"),
        .isScheduled = r.flag("isScheduled") || JsonRead(status).flag("isScheduled"),
    };
}

} // namespace vorimo
