/*
 * Lets the user choose an existing file in an "Open" dialog and wraps the chosen path as a
 * PickedFile. pickFiles builds the filter, awaits the dialog and passes each path to fileAt, whose
 * reader calls read only when the caller wants the bytes.
 */
#include "ui/platform/DialogFilePicker.h"

#include "data/errors/ApiException.h"
#include "ui/platform/AwaitFileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace vorimo {

// Each letter becomes a two-case set and other characters stay as they are, so "pdf" and "7z" give
// "PDF, 7Z files (*.[pP][dD][fF] *.7[zZ])".
QString DialogFilePicker::nameFilter(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : extension) {
            if (c.isLetter())
                pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
            else
                pattern += c;
        }
        patterns << pattern;
    }
    return QStringLiteral("%1 files (%2)")
        .arg(extensions.join(QStringLiteral(", ")).toUpper(), patterns.join(' '));
}

bool DialogFilePicker::hasExtension(const QString& path, const QStringList& extensions) {
    // The folder part is dropped first, so a dot in a folder name does not count: "/a.pdf/notes"
    // has no extension.
    return PickedFile::hasExtension(QFileInfo(path).fileName(), extensions);
}

PickedFile DialogFilePicker::fileAt(const QString& path) {
    const QFileInfo info(path);
    // The size is taken now and the bytes later, so the two can differ if the file changes in
    // between. The reader holds its own copy of the path and can outlive this call.
    return PickedFile(info.fileName(), info.exists() ? info.size() : -1, [path] { return read(path); });
}

QByteArray DialogFilePicker::read(const QString& path) {
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw ApiException(QStringLiteral("The file %1 could not be opened.").arg(name));
    QByteArray bytes = file.readAll();
    // readAll cannot report a failure itself; without this test a broken read would pass as a
    // shorter or empty file.
    if (file.error() != QFileDevice::NoError)
        throw ApiException(QStringLiteral("The file %1 could not be read.").arg(name));
    return bytes;
}

QCoro::Task<QList<PickedFile>> DialogFilePicker::pickFiles(QWidget* context, QStringList extensions) {
    // One co_return at the end: GCC 12 destroys by-value parameters twice after an early one.
    QList<PickedFile> files;
    // Stays unset without a context or when the dialog yields no choice; the loop below then runs
    // zero times and the answer is an empty list.
    std::optional<QStringList> paths;
    if (context) {
        auto* dialog = new QFileDialog(context->window(), QStringLiteral("Open"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setNameFilter(nameFilter(extensions));
        dialog->setDirectory(fileDialogFolder());
        QCoro::Task<std::optional<QStringList>> choosing = awaitFileDialog(dialog);
        std::optional<QStringList> chosen = co_await std::move(choosing);
        paths = std::move(chosen);
    }
    // Nothing is read here: the caller checks the kind (a typed name gets past the filter) and
    // the size first.
    for (const QString& path : paths.value_or(QStringList()))
        files.append(fileAt(path));
    co_return files;
}

} // namespace vorimo
