/*
 * Builds the home summary from one JSON object: the profile from its top level, the turn figures
 * from "rotation", and two optional parts from objects of their own.
 */
#include "data/models/MySummary.h"

#include "data/util/JsonRead.h"

namespace vorimo {

MySummary MySummary::fromJson(const Json& object) {
    const JsonRead r(object);
    // Named so that it outlives rot, which is made from it and used further down.
    const Json rotation = r.obj("rotation");
    const JsonRead rot(rotation);
    // Kept optional so that having no next meeting differs from a default Meeting with id 0; the
    // rules are treated alike.
    const std::optional<Json> nextMeeting = r.objOrNull("nextMeeting");
    const std::optional<Json> rules = r.objOrNull("rules");
    return MySummary{
        .profile = MemberProfile::fromJson(object),
        .cycle = rot.integer("cycle", 1),
        .myTurns = rot.integer("myTurns"),
        .isOwed = rot.flag("isOwed"),
        .nextMeeting = nextMeeting ? std::optional<Meeting>(Meeting::fromJson(*nextMeeting)) : std::nullopt,
        .rules = rules ? std::optional<Rules>(Rules::fromJson(*rules)) : std::nullopt,
    };
}

} // namespace vorimo
