/*
 * Builds a meeting with its register and documents from one JSON object, passing each part to the
 * fromJson of its own type.
 */
#include "data/models/MeetingDetail.h"

#include "data/util/JsonRead.h"

namespace vorimo {

MeetingDetail MeetingDetail::fromJson(const Json& object) {
    const JsonRead r(object);
    return MeetingDetail{
        .meeting = Meeting::fromJson(r.obj("meeting")),
        .attendance = r.list("attendance", AttendanceRow::fromJson),
        .documents = r.list("documents", GroupDocument::fromJson),
    };
}

} // namespace vorimo
