#pragma once

#include "ui/kit/TapSurface.h"

#include <QString>

#include <optional>

namespace vorimo {

class StatusPill;

// A register row's status pill as a control: it opens the status menu while the register may
// be marked. A mark changes the pill in place, so the control keeps the focus it has. Its
// accessible name is "Attendance of <member>: <the pill's word>", followed by the mark's fine when
// it has one ("…: Late, fined KES 100"), and "…: not marked" without a status: a mark made is heard
// with what it costs the member when the focus comes back from the status menu.
class AttendanceStatusControl final : public TapSurface {
public:
    // `fine` is the mark's fine ("fined KES 100"), none when it carries none.
    AttendanceStatusControl(const std::optional<QString>& status, const std::optional<QString>& fine,
                            const QString& memberName, bool interactive, bool enabled);

    void setStatus(const std::optional<QString>& status, const std::optional<QString>& fine,
                   const QString& memberName);
    // Interactive while the register takes marks; shown disabled while a save runs.
    void setMarkable(bool interactive, bool enabled);

private:
    StatusPill* m_pill = nullptr;
};

} // namespace vorimo
