#pragma once

#include "session/state/ProviderContainer.h"

#include <QCoroTask>

class QWidget;

namespace vorimo {

// Opens the meeting's detail screen as a page above the navigation shell (the application's
// router); completes when that page closes. `context` is the view that asks.
QCoro::Task<void> openMeeting(QWidget* context, ProviderContainer& container, qint64 meetingId);

} // namespace vorimo
