#pragma once

#include "data/models/GroupDocument.h"
#include "session/state/ProviderContainer.h"
#include "ui/documents/DocumentDownload.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace vorimo {

class FileOpener;
class FileSharer;

// The two choices of the viewer's menu, for users who manage documents.
enum class DocumentMenuChoice { Edit, Delete };

// What the document viewer does with its document, apart from the screen that offers it. Each
// action is given the viewer (`viewer`: toasts, dialogs and the page a delete closes hang on it)
// and reacts only while it still exists; what it does anyway (a delete that landed refreshes the
// lists) still happens. Failures a user may meet end as error toasts over the viewer and never
// reach the caller; a programming error goes on to it.
class DocumentActions final {
public:
    DocumentActions() = delete;

    // Save a copy: awaits the download (waiting while it runs), then hands the file to the sharer
    // with `title` as the share's title: the bytes, the downloaded name as it came (the sharer
    // makes it safe) and the MIME type of that name. A failure on the way, a failed download
    // included, is an error toast with its description.
    static QCoro::Task<void> saveCopy(QPointer<QWidget> viewer, DocumentDownload file,
                                      std::shared_ptr<FileSharer> sharer, QString title);

    // Whether "Open with the default app" is offered for a downloaded file: its name, made safe,
    // is of a document kind the group keeps. False before the download ended (an empty name).
    static bool opensElsewhere(const QString& downloadedName);
    // Open with the default app: awaits the download, then hands the file to the opener, which
    // goes by the downloaded name made safe, whatever the record says. An opener that refuses
    // the kind is the error toast "This kind of file is not opened from Vorimo. Save a copy
    // instead."; an opener that fails, its message.
    static QCoro::Task<void> openWithDefaultApp(QPointer<QWidget> viewer, DocumentDownload file,
                                                std::shared_ptr<FileOpener> opener);

    // Edit details: the document sheet over the record. A saved edit refreshes the lists behind
    // the viewer; the viewer keeps the record it was given.
    static QCoro::Task<void> edit(QPointer<QWidget> viewer, ProviderContainer* container,
                                  GroupDocument document);
    // Delete: asks "Delete <title>?"; only when confirmed and while the viewer is shown, deletes
    // through runAction, which on success toasts "Document deleted." and closes the viewer's page
    // and on failure toasts the error and leaves the viewer open.
    static QCoro::Task<void> confirmAndDelete(QPointer<QWidget> viewer, ProviderContainer* container,
                                              GroupDocument document);
    // The action of a menu choice.
    static QCoro::Task<void> run(DocumentMenuChoice choice, QPointer<QWidget> viewer,
                                 ProviderContainer* container, GroupDocument document);
};

} // namespace vorimo
