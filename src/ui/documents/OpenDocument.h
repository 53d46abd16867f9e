#pragma once

#include "data/models/GroupDocument.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>

class QWidget;

namespace vorimo {

// Opens the document viewer for the record as a page above the navigation shell (the
// application's router); completes when the viewer closes. `context` is the view that asks.
QCoro::Task<void> openDocument(QWidget* context, ProviderContainer& container, GroupDocument document);

} // namespace vorimo
