/*
 * Builds a contribution from JSON; the pending flag comes from the nested "status" object, the
 * other fields from the top level.
 */
#include "data/models/Contribution.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Contribution Contribution::fromJson(const Json& object) {
    const JsonRead r(object);
    const Json status = r.obj("status");
    return Contribution{
        .memberName = r.str("memberName"),
        .code = r.strOrNull("code"),
        .amount = r.number("amount"),
        .paidOn = r.dateOrNull("paidOn"),
        .month = r.strOrNull("month"),
        .isPending = JsonRead(status).flag("isPending"),
    };
}

} // namespace vorimo
