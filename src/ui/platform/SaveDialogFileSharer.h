#pragma once

#include "ui/platform/FileSharer.h"

namespace vorimo {

// The desktop's way to share a file: a "Save as" dialog over the context's window, titled with
// the share's title and proposing the file's name (sanitised) in the documents folder; the bytes
// are written through QSaveFile, so a failed write leaves no partial file and any earlier file
// at that path as it was.
class SaveDialogFileSharer final : public FileSharer {
public:
    QCoro::Task<bool> share(QWidget* context, SharedFile file, QString title) override;
    QString lastSavedName() const override { return m_lastSavedName; }

    // Writes the bytes to the path in full, or throws ApiException and changes nothing.
    static void write(const QString& path, const QByteArray& bytes);

private:
    QString m_lastSavedName;
};

} // namespace vorimo
