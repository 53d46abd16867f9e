#pragma once

#include "data/models/Meeting.h"

#include <QCoroTask>
#include <QWidget>

namespace vorimo {

// A meeting read-only, for members: the title, pills of the user's own attendance and of the
// status with the date and time, the venue, the attendance once held, the agenda and the
// minutes; whatever the meeting lacks is left out. No buttons: a drag down, a tap outside or
// Escape closes it.
class MeetingPreviewSheet final : public QWidget {
    Q_OBJECT

public:
    explicit MeetingPreviewSheet(const Meeting& meeting, QWidget* parent = nullptr);

    // Shows the sheet at 0.6 of the window's height, draggable up to 0.92; completes when it closes.
    static QCoro::Task<void> show(QWidget* context, const Meeting& meeting);
};

} // namespace vorimo
