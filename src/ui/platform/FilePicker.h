#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vorimo {

// A file the user chose: its name (without a folder) and what it holds.
struct PickedFile {
    QString name;
    QByteArray bytes;
};

// The platform's file picker. Awaited; never a nested event loop. context is the widget the
// picker is opened from (its window owns the picker).
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // The chosen files, limited to names ending in one of `extensions` (given without the dot,
    // matched in any case); empty when the user cancelled or the window went away. A chosen file
    // that cannot be read fails with ApiException.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(QWidget* context, QStringList extensions) = 0;
};

} // namespace vorimo
