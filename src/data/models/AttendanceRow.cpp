/*
 * Turns one JSON register entry into an AttendanceRow and makes changed copies of it, leaving the
 * source row as it was.
 */
#include "data/models/AttendanceRow.h"

#include "data/util/JsonRead.h"

namespace vorimo {

AttendanceRow AttendanceRow::fromJson(const Json& object) {
    const JsonRead r(object);
    return AttendanceRow{
        .memberId = r.integer("memberId"),
        .memberName = r.str("memberName"),
        .memberNumber = r.strOrNull("memberNumber"),
        .status = r.strOrNull("status"),
        .fine = r.numberOrNull("fine"),
        .notes = r.strOrNull("notes"),
    };
}

AttendanceRow AttendanceRow::copyWith(std::optional<QString> newStatus) const {
    // Copying the whole row first keeps the fine and the notes, even when the new status is none.
    AttendanceRow row = *this;
    row.status = std::move(newStatus);
    return row;
}

} // namespace vorimo
