/*
 * Reads one welfare claim from JSON, flattening the nested "status" object into the claim's own
 * fields.
 */
#include "data/models/WelfareClaim.h"

#include "data/util/JsonRead.h"

namespace vorimo {

WelfareClaim WelfareClaim::fromJson(const Json& object) {
    const JsonRead r(object);
    // Named so that it outlives the reader s, which supplies both statusName and isSubmitted. The
    // other fields come from the claim's top level through r.
    const Json status = r.obj("status");
    const JsonRead s(status);
    return WelfareClaim{
        .id = r.integer("id"),
        .code = r.strOrNull("code"),
        .memberName = r.str("memberName"),
        .type = r.strOrNull("type"),
        .description = r.strOrNull("description"),
        .amountRequested = r.number("amountRequested"),
        .amountApproved = r.number("amountApproved"),
        .statusName = s.strOrNull("name"),
        .submittedOn = r.dateOrNull("submittedOn"),
        .decisionNotes = r.strOrNull("decisionNotes"),
        .isSubmitted = s.flag("isSubmitted"),
    };
}

} // namespace vorimo
