#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class QWidget;

namespace vorimo {

// A file made in memory, to hand to the user.
struct SharedFile {
    QByteArray bytes;
    QString mimeType; // "application/json"
    QString name;     // the suggested file name; sanitised before it becomes a path
};

// Hands an in-memory file to the user (on the desktop: "Save as"). Awaited; never a nested event
// loop. context is the widget it is started from.
class FileSharer {
public:
    virtual ~FileSharer() = default;

    // True once the file was handed over (written in full); false when the user cancelled or the
    // window went away. A file that could not be written fails with ApiException, and nothing
    // half-written is left behind.
    virtual QCoro::Task<bool> share(QWidget* context, SharedFile file, QString title) = 0;

    // The name the last file handed over was saved under (the user may have renamed it in the
    // dialog); empty where the sharer cannot tell.
    virtual QString lastSavedName() const { return {}; }
};

} // namespace vorimo
