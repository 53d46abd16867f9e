/*
 * Turns a meeting's state and the user's permissions into the top bar's buttons and menu entries.
 * Each entry has conditions of its own, and "delete" is the only one a group kept on this device
 * can get.
 */
#include "ui/meetings/MeetingActions.h"

namespace vorimo {

MeetingActions MeetingActions::of(const Meeting& meeting, const Permissions& permissions, bool local) {
    MeetingActions out;
    out.edit = permissions.canManageMeetings();
    out.menu = permissions.canManageMeetings() || permissions.canKeepMeetingRecords();
    if (permissions.canKeepMeetingRecords() && !local && meeting.isScheduled)
        out.items << QStringLiteral("notice");
    if (permissions.canApplyAttendanceFines() && !local && !meeting.finesApplied && !meeting.isCancelled)
        out.items << QStringLiteral("fines");
    if (permissions.canManageMeetings() && !meeting.finesApplied)
        out.items << QStringLiteral("delete");
    return out;
}

} // namespace vorimo
