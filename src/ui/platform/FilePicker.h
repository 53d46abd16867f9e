#pragma once

#include "ui/platform/PickedFile.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

class QWidget;

namespace vorimo {

// The platform's file picker. Awaited; never a nested event loop. context is the widget the
// picker is opened from (its window owns the picker).
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // The chosen files, the dialog offering only names ending in one of `extensions` (given
    // without the dot, in any case); empty when the user cancelled or the window went away.
    // Nothing is read yet. A typed name passes any filter: callers check each file's kind again
    // (PickedFile::hasExtension) before reading it.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(QWidget* context, QStringList extensions) = 0;
};

} // namespace vorimo
