#pragma once

#include "ui/platform/FilePicker.h"

namespace vorimo {

// The desktop's file picker: an "Open" dialog over the context's window that offers only the
// given extensions (in any case); the chosen file is read from disk only when asked.
class DialogFilePicker final : public FilePicker {
public:
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget* context, QStringList extensions) override;

    // The name filter that offers files ending in the extensions in any case: "*.[jJ][sS][oO][nN]".
    static QString nameFilter(const QStringList& extensions);
    // Whether the path ends in "." and one of the extensions, in any case.
    static bool hasExtension(const QString& path, const QStringList& extensions);
    // The file at `path` as a PickedFile: its name and size now, its bytes read when asked.
    static PickedFile fileAt(const QString& path);
    // The bytes of the file at `path`; ApiException when it cannot be opened or read.
    static QByteArray read(const QString& path);
};

} // namespace vorimo
