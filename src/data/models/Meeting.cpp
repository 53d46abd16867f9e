/*
 * Reads a meeting from JSON, joining the top-level details and attendance counts with the state
 * held in the nested "status" object.
 */
#include "data/models/Meeting.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Meeting Meeting::fromJson(const Json& object) {
    const JsonRead r(object);
    const Json status = r.obj("status");
    // The name and the held, cancelled and scheduled flags are read independently; nothing here
    // makes exactly one flag true.
    const JsonRead s(status);
    return Meeting{
        .code = r.strOrNull("code"),
        .isHeld = s.flag("isHeld"),
        .isCancelled = s.flag("isCancelled"),
        .finesApplied = r.flag("finesApplied"),
        .registered = r.integer("registered"),
        .id = r.integer("id"),
        .title = r.str("title"),
        .date = r.dateOrNull("date"),
        .venue = r.strOrNull("venue"),
        .agenda = r.strOrNull("agenda"),
        .minutes = r.strOrNull("minutes"),
        .statusName = s.strOrNull("name"),
        .isScheduled = s.flag("isScheduled"),
        .present = r.integer("present"),
        .absent = r.integer("absent"),
        .myAttendance = r.strOrNull("myAttendance"),
    };
}

} // namespace vorimo
