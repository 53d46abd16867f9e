#pragma once

#include "data/models/GroupDocument.h"
#include "session/state/ProviderContainer.h"
#include "ui/documents/DocumentActions.h"
#include "ui/documents/DocumentDownload.h"
#include "ui/documents/DocumentKind.h"
#include "ui/documents/DocumentShowing.h"
#include "ui/layout/ContentSlot.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace vorimo {

class DocumentContent;
class IconButton;
class TopBar;
class ViewRef;

// One group document full-screen: the details of its record, then its file, downloaded once
// when the viewer is first shown (through the member's own path for users who are not
// officers) and shown by the kind of the record's file name: a PDF in the PDF view, an image
// that pans and zooms, text, or a note that points to sharing. Sharing waits for the same
// download. With canManageDocuments a menu edits the record or deletes the document; the viewer
// always shows the record it was opened with. The content area shows a DocumentContent for the
// file's kind (DocumentContentFactory); the actions themselves are DocumentActions.
class DocumentViewerScreen final : public QWidget {
    Q_OBJECT

public:
    using Showing = DocumentShowing;

    DocumentViewerScreen(ProviderContainer& container, GroupDocument document, QWidget* parent = nullptr);
    ~DocumentViewerScreen() override;

    const GroupDocument& document() const { return m_document; }
    // The kind text of the record's file name ("pdf", "png", ...; "" without a name).
    QString kindText() const { return documentKindText(m_document.fileName); }
    Showing showing() const { return m_showing; }
    // The view of the content area now.
    QWidget* content() const { return m_content; }
    // The PDF document (a QPdfDocument of the PDF module) once a PDF's content is made.
    QObject* pdfDocument() const;
    // The downloaded file's name; empty before the download ended.
    QString downloadedName() const { return m_downloadedName; }

    TopBar* topBar() const { return m_topBar; }
    IconButton* shareButton() const { return m_share; }
    // Null without canManageDocuments.
    IconButton* menuButton() const { return m_menuButton; }
    QMenu* openMenu() const { return m_menu; }

    // The share button: once the file is here and the downloaded name, made safe, is of a document
    // kind the group keeps, a menu of "Save a copy" and "Open with the default app"; otherwise
    // the copy is saved at once.
    void showShareMenu();
    QMenu* openShareMenu() const { return m_shareMenu; }
    bool opensElsewhere() const;
    // Save a copy (through the file sharer), and open with the default app (the file opener).
    // While a share runs (waiting for the download, or its save dialog open) the share button
    // and share() start nothing.
    void share();
    bool isSharing() const { return m_sharing; }
    void openElsewhere();
    // The menu's two choices and opening the menu.
    void choose(DocumentMenuChoice choice);
    void showMenu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startDownload();
    void showFile(const DocumentFile& file);
    void showFileContent();
    void showFailure(const QString& message);
    void setContent(QWidget* view, Showing showing);
    // Whether the focus is still where the page put it (its title, the spinner): the user has not
    // moved it since the viewer opened.
    bool focusIsWhereItLanded() const;

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    GroupDocument m_document;
    DocumentDownload m_file;
    bool m_acting = false;
    bool m_sharing = false;
    TopBar* m_topBar = nullptr;
    IconButton* m_share = nullptr;
    IconButton* m_menuButton = nullptr;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_shareMenu;
    QVBoxLayout* m_area = nullptr;
    ContentSlot m_slot; // the content's place in the area
    QWidget* m_content = nullptr;
    Showing m_showing = Showing::Nothing;
    QString m_downloadedName;
    // The file's content, made once the download is here; it owns its view, which the content
    // area shows once the content has settled and never replaces.
    std::unique_ptr<DocumentContent> m_fileContent;
};

} // namespace vorimo
