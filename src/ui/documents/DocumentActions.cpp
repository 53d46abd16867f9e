/*
 * Carries out the document viewer's actions as coroutines: run picks edit or delete, while
 * saveCopy and openWithDefaultApp first wait for the shared download. A wait can outlast the
 * viewer, so the QPointer is checked again before the viewer is used after one. Both download
 * actions collect an exception first and show it as a toast at the end; a delete leaves its
 * reporting to runAction.
 */
#include "ui/documents/DocumentActions.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/frame/ShowToast.h"
#include "ui/platform/DocumentFileKinds.h"
#include "ui/platform/FileOpener.h"
#include "ui/platform/FileSharer.h"
#include "ui/sheets/DocumentSheet.h"
#include "ui/sheets/RecordActions.h"

#include <QMimeDatabase>

#include <exception>

namespace vorimo {
namespace {

// The MIME type comes from the file name's extension alone and not from the bytes: a name ending
// in .pdf gives application/pdf, whatever the file holds.
SharedFile documentSharedFile(const DocumentFile& file) {
    SharedFile shared;
    shared.bytes = file.bytes;
    shared.name = file.fileName;
    shared.mimeType = QMimeDatabase().mimeTypeForFile(file.fileName, QMimeDatabase::MatchExtension).name();
    return shared;
}

} // namespace

// The arguments are copies held in the coroutine's frame, so the sharer lives through both waits.
// If the viewer goes during the download, nothing is shared.
QCoro::Task<void> DocumentActions::saveCopy(QPointer<QWidget> viewer, DocumentDownload file,
                                            std::shared_ptr<FileSharer> sharer, QString title) {
    std::exception_ptr failure;
    try {
        auto waiting = SharedResult<DocumentFile>::wait(file);
        const DocumentFile got = co_await waiting;
        if (viewer) {
            // The sharer sanitises the downloaded name before it becomes a path.
            QCoro::Task<bool> sharing = sharer->share(viewer, documentSharedFile(got), title);
            co_await std::move(sharing);
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // A failure with no viewer left is dropped, since there is nothing to show it over.
    if (failure && viewer)
        showToast(viewer, describeError(failure), true);
}

bool DocumentActions::opensElsewhere(const QString& downloadedName) {
    return !downloadedName.isEmpty() && isDocumentFileName(downloadedName);
}

// An opener that returns false is turned into an ApiException that the handler below catches, so a
// refusal and a failed download reach the user by the same path.
QCoro::Task<void> DocumentActions::openWithDefaultApp(QPointer<QWidget> viewer, DocumentDownload file,
                                                      std::shared_ptr<FileOpener> opener) {
    std::exception_ptr failure;
    try {
        auto waiting = SharedResult<DocumentFile>::wait(file);
        const DocumentFile got = co_await waiting;
        // The opener goes by the downloaded name made safe, whatever the record says.
        if (viewer && !opener->open(documentSharedFile(got)))
            throw ApiException(
                QStringLiteral("This kind of file is not opened from Vorimo. Save a copy instead."));
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && viewer)
        showToast(viewer, describeError(failure), true);
}

QCoro::Task<void> DocumentActions::edit(QPointer<QWidget> viewer, ProviderContainer* container,
                                        GroupDocument document) {
    if (viewer) {
        QCoro::Task<void> editing = showDocumentSheet(viewer, *container, document);
        co_await std::move(editing);
    }
}

QCoro::Task<void> DocumentActions::confirmAndDelete(QPointer<QWidget> viewer, ProviderContainer* container,
                                                    GroupDocument document) {
    QCoro::Task<bool> asking =
        confirm(viewer, QStringLiteral("Delete ") + document.title + QStringLiteral("?"),
                QStringLiteral("The file is removed from the chama's repository for everyone."),
                QStringLiteral("Delete"), ConfirmKind::Remove);
    const bool confirmed = co_await std::move(asking);
    if (confirmed && viewer) {
        // Read after the answer, so the delete uses the repository current at that moment, not the
        // one from when the dialog opened.
        std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
        const qint64 id = document.id;
        // The action holds its own shared pointer and the id, so it needs nothing else from this
        // frame. The sign-out check sits inside it so that runAction reports it like a failed
        // delete.
        auto action = [repository, id] {
            if (!repository)
                throw ApiException(QStringLiteral("You are signed out."));
            return repository->deleteDocument(id);
        };
        // On success runAction closes the viewer's page.
        QCoro::Task<void> deleting =
            runAction(viewer, *container, std::move(action), QStringLiteral("Document deleted."), true);
        co_await std::move(deleting);
    }
}

QCoro::Task<void> DocumentActions::run(DocumentMenuChoice choice, QPointer<QWidget> viewer,
                                       ProviderContainer* container, GroupDocument document) {
    // Whatever is not Edit deletes, so a new menu choice needs its own branch here.
    if (choice == DocumentMenuChoice::Edit) {
        QCoro::Task<void> editing = edit(viewer, container, std::move(document));
        co_await std::move(editing);
    } else {
        QCoro::Task<void> deleting = confirmAndDelete(viewer, container, std::move(document));
        co_await std::move(deleting);
    }
}

} // namespace vorimo
