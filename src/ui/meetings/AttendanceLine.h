#pragma once

#include "data/models/AttendanceRow.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace vorimo {

class AttendanceStatusControl;
class TextLabel;

// One member's line of the attendance register: the avatar, the name over the member number
// and the fine, and the status control (focus key "mark:<member id>"). A line stands for its
// member: a new row of the same member is presented in place.
class AttendanceLine final : public QWidget {
public:
    // `fine` is the row's fine's text ("fined KES 200"), none without one; `markFine` the fine its
    // mark carries, told with the mark (the row's own, or the group's fine for the status while
    // the fines are not levied).
    AttendanceLine(const AttendanceRow& row, const std::optional<QString>& fine,
                   const std::optional<QString>& markFine, bool interactive, bool enabled);

    qint64 memberId() const { return m_memberId; }
    const QString& memberName() const { return m_memberName; }
    AttendanceStatusControl* control() const { return m_control; }

    // Shows `row` of the same member, and whether its status may be marked now.
    void present(const AttendanceRow& row, const std::optional<QString>& fine,
                 const std::optional<QString>& markFine, bool interactive, bool enabled);

private:
    void setDetail(const AttendanceRow& row, const std::optional<QString>& fine);

    qint64 m_memberId;
    QString m_memberName;
    TextLabel* m_detail = nullptr;
    AttendanceStatusControl* m_control = nullptr;
};

} // namespace vorimo
