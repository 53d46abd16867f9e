/*
 * Reads the merry-go-round's state from JSON: the cycle, the members' places and the names still
 * owed a turn. The owed names come from their own key and are not worked out from the members'
 * isOwed flags.
 */
#include "data/models/Rotation.h"

#include "data/util/JsonRead.h"

namespace vorimo {

RotationMember RotationMember::fromJson(const Json& object) {
    const JsonRead r(object);
    return RotationMember{
        .memberId = r.integer("memberId"),
        .memberName = r.str("memberName"),
        .turns = r.integer("turns"),
        .isOwed = r.flag("isOwed"),
    };
}

Rotation Rotation::fromJson(const Json& object) {
    const JsonRead r(object);
    return Rotation{
        .cycle = r.integer("cycle", 1),
        .members = r.list("members", RotationMember::fromJson),
        .owed = r.strings("owed"),
    };
}

} // namespace vorimo
