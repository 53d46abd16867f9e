#pragma once

#include "ui/kit/TapSurface.h"

#include <QString>

#include <optional>

namespace vorimo {

class StatusPill;

// A register row's status pill as a control: it opens the status menu while the register may
// be marked. A mark changes the pill in place, so the control keeps the focus it has. Its
// accessible name is "Attendance of <member>: <the pill's word>", "…: not marked" without a status.
class AttendanceStatusControl final : public TapSurface {
public:
    AttendanceStatusControl(const std::optional<QString>& status, const QString& memberName, bool interactive,
                            bool enabled);

    void setStatus(const std::optional<QString>& status, const QString& memberName);
    // Interactive while the register takes marks; shown disabled while a save runs.
    void setMarkable(bool interactive, bool enabled);

private:
    StatusPill* m_pill = nullptr;
};

} // namespace vorimo
