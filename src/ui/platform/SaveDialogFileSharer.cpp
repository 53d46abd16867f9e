/*
 * Asks for a destination in a save dialog and writes the shared bytes there. share() waits for the
 * dialog, passes the first chosen path to write(), and remembers the file's name only after
 * write() has returned, so a throw leaves the earlier name in place. Without a context or a chosen
 * path it answers false and writes nothing.
 */
#include "ui/platform/SaveDialogFileSharer.h"

#include "data/errors/ApiException.h"
#include "data/util/SafeFileName.h"
#include "ui/platform/AwaitFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace vorimo {

void SaveDialogFileSharer::write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const QString name = QFileInfo(path).fileName();
    // The chain stops at the first failure. commit() comes last because QSaveFile replaces the
    // target only then, so a short write never reaches it.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        file.cancelWriting();
        throw ApiException(
            QStringLiteral("The file %1 could not be saved there. Choose another folder.").arg(name));
    }
}

QCoro::Task<bool> SaveDialogFileSharer::share(QWidget* context, SharedFile file, QString title) {
    // One co_return at the end: GCC 12 destroys by-value parameters twice after an early one.
    std::optional<QStringList> paths;
    if (context) {
        auto* dialog = new QFileDialog(context->window(), title);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!file.mimeType.isEmpty())
            dialog->setMimeTypeFilters({file.mimeType, QStringLiteral("application/octet-stream")});
        dialog->setDirectory(fileDialogFolder());
        dialog->selectFile(safeFileName(file.name));
        QCoro::Task<std::optional<QStringList>> choosing = awaitFileDialog(dialog);
        std::optional<QStringList> chosen = co_await std::move(choosing);
        paths = std::move(chosen);
    }
    const bool chosen = paths && !paths->isEmpty();
    if (chosen) {
        write(paths->first(), file.bytes);
        m_lastSavedName = QFileInfo(paths->first()).fileName();
    }
    co_return chosen;
}

} // namespace vorimo
