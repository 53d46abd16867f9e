#include "ui/platform/AwaitFileDialog.h"

#include "ui/frame/OverlayResult.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <memory>

namespace vorimo {

QCoro::Task<std::optional<QStringList>> awaitFileDialog(QFileDialog* dialog) {
    // The result wakes its awaiter on a later turn, never inside the dialog's own signal, and is
    // finished once however the dialog ends (a window closed under it destroys it unanswered).
    auto result = std::make_shared<OverlayResult>();
    QObject::connect(dialog, &QDialog::finished, dialog, [result, dialog](int code) {
        if (code == QDialog::Accepted)
            result->finish(std::any(dialog->selectedFiles()));
        else
            result->finish(std::nullopt);
        dialog->deleteLater();
    });
    QObject::connect(dialog, &QObject::destroyed, [result] { result->finish(std::nullopt); });
    dialog->open();
    OverlayResult::Awaiter finished(result);
    co_await finished;
    std::optional<QStringList> paths;
    if (result->value())
        paths = std::any_cast<QStringList>(*result->value());
    co_return paths;
}

QString fileDialogFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace vorimo
