#pragma once

#include "data/models/Meeting.h"
#include "data/models/Permissions.h"

#include <QStringList>

namespace vorimo {

// What an officer may do with a meeting from its detail screen's top bar, decided afresh each
// time the menu opens.
struct MeetingActions {
    bool edit = false; // the edit button
    bool menu = false; // the menu button (its items may still be none)
    QStringList items; // "notice", "fines", "delete", in that order

    // `local`: the group is kept on this device, where notices and fines do not exist.
    static MeetingActions of(const Meeting& meeting, const Permissions& permissions, bool local);
};

} // namespace vorimo
