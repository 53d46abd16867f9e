#pragma once

#include "data/models/AttendanceRow.h"
#include "data/models/GroupDocument.h"
#include "data/models/Meeting.h"
#include "data/util/Json.h"

#include <QList>

namespace vorimo {

// A meeting with its attendance register and the documents filed with it.
struct MeetingDetail {
    Meeting meeting{};
    QList<AttendanceRow> attendance{};
    QList<GroupDocument> documents{};

    static MeetingDetail fromJson(const Json& object);

    bool operator==(const MeetingDetail&) const = default;
};

} // namespace vorimo
