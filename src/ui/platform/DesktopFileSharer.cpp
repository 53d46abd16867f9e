/*
 * Asks the user what to do with a file held in memory, then saves it or opens it. The share
 * coroutine awaits the choice, then either awaits a save dialog for a path or puts the file in the
 * run's temporary folder and gives its URL to the desktop. Both branches write through writeFile,
 * so a failed write reaches the awaiting caller as an ApiException. Cancelling either dialog ends
 * the task quietly with nothing written.
 */
#include "ui/platform/DesktopFileSharer.h"

#include "data/errors/ApiException.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/platform/ShareChoiceDialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <qcorosignal.h>

#include <memory>

namespace vorimo {
namespace {

// One private folder per run for files handed to other applications; removed at exit.
QTemporaryDir& openFolder() {
    // Being a local static, the folder is made on the first call, so a run that opens nothing
    // leaves no trace. It must outlast share, because the other application may still be reading
    // the file.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vorimo-open-XXXXXX"));
    return folder;
}

QCoro::Task<QString> askSavePath(QWidget* context, QString title, QString fileName) {
    // WA_DeleteOnClose or the parent window can delete the dialog while the coroutine is
    // suspended, so the pointer has to be one that turns null.
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(fileName);
    dialog->open();
    auto finished = qCoro(dialog.data(), &QFileDialog::finished);
    const int result = co_await std::move(finished);
    QString path;
    // A deleted dialog, a cancel and an empty selection all leave the path empty, which share
    // takes as "do not save".
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        path = dialog->selectedFiles().constFirst();
    co_return path;
}

} // namespace

void DesktopFileSharer::writeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile collects the bytes in a temporary file and replaces the target only on commit. The
    // chain stops at the first failure, so a short write never reaches commit and an existing file
    // at the path keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ApiException(QStringLiteral("The file could not be written: ") + file.errorString());
}

QCoro::Task<void> DesktopFileSharer::share(QWidget* context, SharedFile file) {
    const SharePlan plan = SharePlan::of(file);
    auto* dialog = new ShareChoiceDialog(file.title, plan.fileName, plan.canOpen);
    QCoro::Task<std::optional<Choice>> asked = showDialog<Choice>(context, dialog);
    const std::optional<Choice> choice = co_await std::move(asked);
    if (!choice)
        co_return;
    if (*choice == Choice::Save) {
        QCoro::Task<QString> asking = askSavePath(context, file.title, plan.fileName);
        const QString path = co_await std::move(asking);
        if (!path.isEmpty())
            writeFile(path, file.bytes);
        co_return;
    }
    // The plan is checked again here, so the desktop gets no file that the plan rules out,
    // whatever the dialog answered.
    if (!plan.canOpen)
        co_return;
    QTemporaryDir& folder = openFolder();
    if (!folder.isValid())
        throw ApiException(QStringLiteral("There is no room to open the file: ") + folder.errorString());
    // Files with the same name in one run share this path, so a later one replaces the earlier.
    const QString path = QDir(folder.path()).filePath(plan.fileName);
    writeFile(path, file.bytes);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw ApiException(QStringLiteral("No app on this computer opens ") + plan.fileName +
                           QStringLiteral("."));
}

} // namespace vorimo
