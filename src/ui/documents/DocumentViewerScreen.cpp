#include "ui/documents/DocumentViewerScreen.h"

#include "data/errors/DescribeError.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/documents/DocumentContent.h"
#include "ui/documents/DocumentContentFactory.h"
#include "ui/documents/DocumentDetails.h"
#include "ui/documents/PdfContent.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/TabChain.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/platform/FileOpenerProvider.h"
#include "ui/platform/FileSharerProvider.h"
#include "ui/routing/PageContext.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/views/ErrorState.h"

#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <exception>

namespace vorimo {
namespace {

// A thin line in the theme's outline colour.
class Divider final : public QWidget {
public:
    Divider() {
        setFixedHeight(1);
        setAutoFillBackground(true);
        apply();
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, [this] { apply(); });
    }

private:
    void apply() {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor::fromRgba(AppTheme::active().scheme.outlineVariant));
        setPalette(p);
    }
};

QWidget* centredSpinner() {
    auto* box = new QWidget();
    auto* layout = new QVBoxLayout(box);
    auto* spinner = new Spinner(36, 3.5);
    spinner->setAccessibleName(QStringLiteral("Loading the file"));
    layout->addStretch(1);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

} // namespace

DocumentViewerScreen::DocumentViewerScreen(ProviderContainer& container, GroupDocument document,
                                           QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_document(std::move(document)) {
    setObjectName(QStringLiteral("documentViewer"));
    setAutoFillBackground(true);
    m_ref = new ViewRef(container, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new TopBar(m_document.title, this);
    m_topBar->setBackVisible(true);
    m_share = new IconButton(Icon::named("share"), m_topBar);
    m_share->setToolTip(QStringLiteral("Share / open with"));
    m_share->setAccessibleName(QStringLiteral("Share / open with"));
    m_topBar->addAction(m_share);
    layout->addWidget(m_topBar);
    connect(m_topBar, &TopBar::backRequested, this, [this] { closeOwnPage(this); });
    connect(m_share, &IconButton::clicked, this, [this] { showShareMenu(); });

    layout->addWidget(new DocumentDetails(m_document, this));
    layout->addWidget(new Divider());
    m_area = new QVBoxLayout();
    m_area->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_area, 1);
    m_slot = ContentSlot(m_area);

    m_ref->watch(permissionsProvider, [this](const Permissions& permissions) {
        const bool manage = permissions.canManageDocuments();
        if (manage && !m_menuButton) {
            m_menuButton = new IconButton(Icon::named("more_vert"), m_topBar);
            m_menuButton->setToolTip(QStringLiteral("More"));
            m_menuButton->setAccessibleName(QStringLiteral("More"));
            m_topBar->addAction(m_menuButton);
            // Made after the content, it would come after the whole window for Tab: it follows
            // the share button, as it stands.
            TabChain::follow(m_share, m_menuButton);
            connect(m_menuButton, &IconButton::clicked, this, [this] { showMenu(); });
        } else if (!manage && m_menuButton) {
            FocusKeeper keep(m_menuButton, this);
            m_menuButton->hide();
            m_menuButton->deleteLater();
            m_menuButton = nullptr;
        }
    });
    setContent(centredSpinner(), Showing::Loading);
}

DocumentViewerScreen::~DocumentViewerScreen() {
    // The content owns its view (for a PDF also the document and the bytes the view reads): it
    // goes while the screen is whole, before the screen's widgets would delete the view as a child.
    m_fileContent.reset();
}

QObject* DocumentViewerScreen::pdfDocument() const {
    const auto* pdf = qobject_cast<const PdfContent*>(m_fileContent.get());
    return pdf ? pdf->document() : nullptr;
}

void DocumentViewerScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startDownload();
}

void DocumentViewerScreen::startDownload() {
    if (m_file)
        return;
    // Read once, not watched: the download is never repeated while the viewer lives.
    std::shared_ptr<ChamaRepository> repository = m_ref->read(repositoryProvider);
    const bool mine = !m_ref->read(isOfficerProvider);
    m_file = startDocumentDownload(repository, m_document.id, mine);
    auto show = [](QPointer<DocumentViewerScreen> self, DocumentDownload result) -> QCoro::Task<void> {
        std::optional<DocumentFile> file;
        QString failure;
        try {
            auto waiting = SharedResult<DocumentFile>::wait(result);
            DocumentFile got = co_await waiting;
            file = std::move(got);
        } catch (const std::exception&) {
            failure = describeError(std::current_exception());
        }
        if (self && file)
            self->showFile(*file);
        else if (self)
            self->showFailure(failure);
    };
    startDetached(show(QPointer<DocumentViewerScreen>(this), m_file));
}

void DocumentViewerScreen::setContent(QWidget* view, Showing showing) {
    ContentSlot::Swap swap(m_slot, this);
    m_content = view;
    m_showing = showing;
    swap.put(view, 1);
}

void DocumentViewerScreen::showFailure(const QString& message) {
    // No retry: the download is this viewer's one attempt; going back and in again tries anew.
    setContent(new ErrorState(message), Showing::Failed);
}

void DocumentViewerScreen::showFile(const DocumentFile& file) {
    m_downloadedName = file.fileName;
    m_fileContent = DocumentContentFactory().make(documentKindOf(kindText()), file);
    // The spinner stays while a PDF is still being read.
    if (m_fileContent->showing() == Showing::Loading)
        connect(m_fileContent.get(), &DocumentContent::settled, this, [this] { showFileContent(); });
    else
        showFileContent();
}

void DocumentViewerScreen::showFileContent() {
    const bool untouched = focusIsWhereItLanded();
    setContent(m_fileContent->view(), m_fileContent->showing());
    // A file shown in the app takes the keyboard as it arrives, so that the page, arrow and zoom
    // keys act at once; a user who went elsewhere meanwhile is left there.
    const bool takesKeys =
        m_showing == Showing::Pdf || m_showing == Showing::Image || m_showing == Showing::Text;
    if (untouched && takesKeys && m_content && m_content->isVisible())
        m_content->setFocus(Qt::OtherFocusReason);
}

bool DocumentViewerScreen::focusIsWhereItLanded() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return true;
    if (focus != this && !isAncestorOf(focus))
        return false;
    // The page's title, where the page lands, or the spinner it showed.
    return focus == this || FocusLanding::isHeading(focus) ||
           (m_content && (focus == m_content || m_content->isAncestorOf(focus)));
}

void DocumentViewerScreen::share() {
    // One share at a time: a second press while the download runs or the save dialog is open
    // would open one dialog after another.
    if (m_sharing)
        return;
    m_sharing = true;
    startDownload();
    QCoro::Task<void> sharing = DocumentActions::saveCopy(QPointer<QWidget>(this), m_file,
                                                          m_ref->read(fileSharerProvider), m_document.title);
    // The guard falls whatever the share ends with, so no failure leaves the button dead.
    auto run = [](QPointer<DocumentViewerScreen> self, QCoro::Task<void> task) -> QCoro::Task<void> {
        const BusyGuard idle(self, [viewer = self.data()] { viewer->m_sharing = false; });
        co_await std::move(task);
    };
    startDetached(run(QPointer<DocumentViewerScreen>(this), std::move(sharing)));
}

bool DocumentViewerScreen::opensElsewhere() const {
    return DocumentActions::opensElsewhere(m_downloadedName);
}

void DocumentViewerScreen::openElsewhere() {
    if (!opensElsewhere())
        return;
    startDetached(DocumentActions::openWithDefaultApp(QPointer<QWidget>(this), m_file,
                                                      m_ref->read(fileOpenerProvider)));
}

void DocumentViewerScreen::showShareMenu() {
    if (m_sharing)
        return;
    // Nothing to choose between while the file is not here yet or is not of a kind to open
    // elsewhere: the copy is saved straight away (a share during the download waits for it).
    if (!opensElsewhere()) {
        share();
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = palette().color(QPalette::WindowText);
    QAction* save = menu->addAction(Icon::named("save_alt").qicon(20, ink), QStringLiteral("Save a copy"));
    connect(save, &QAction::triggered, this, [this] { share(); });
    QAction* open = menu->addAction(Icon::named("open_in_new").qicon(20, ink),
                                    QStringLiteral("Open with the default app"));
    connect(open, &QAction::triggered, this, [this] { openElsewhere(); });
    m_shareMenu = menu;
    menu->popup(m_share->mapToGlobal(QPoint(m_share->width() - menu->sizeHint().width(), m_share->height())));
}

void DocumentViewerScreen::showMenu() {
    if (m_acting || !m_menuButton)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = palette().color(QPalette::WindowText);
    QAction* edit = menu->addAction(Icon::named("edit").qicon(20, ink), QStringLiteral("Edit details"));
    connect(edit, &QAction::triggered, this, [this] { choose(DocumentMenuChoice::Edit); });
    QAction* remove = menu->addAction(Icon::named("delete").qicon(20, QColor::fromRgba(AppColors::red)),
                                      QStringLiteral("Delete"));
    connect(remove, &QAction::triggered, this, [this] { choose(DocumentMenuChoice::Delete); });
    m_menu = menu;
    menu->popup(m_menuButton->mapToGlobal(
        QPoint(m_menuButton->width() - menu->sizeHint().width(), m_menuButton->height())));
}

void DocumentViewerScreen::choose(DocumentMenuChoice choice) {
    if (m_acting || !m_ref->read(permissionsProvider).canManageDocuments())
        return;
    m_acting = true;
    auto run = [](QPointer<DocumentViewerScreen> self, ProviderContainer* container, GroupDocument document,
                  DocumentMenuChoice choice) -> QCoro::Task<void> {
        // The menu comes back however the action ends; a programming error goes on to the reporter.
        const BusyGuard idle(self, [viewer = self.data()] { viewer->m_acting = false; });
        QCoro::Task<void> acting = DocumentActions::run(choice, self.data(), container, std::move(document));
        co_await std::move(acting);
    };
    startDetached(run(QPointer<DocumentViewerScreen>(this), &m_container, m_document, choice));
}

} // namespace vorimo
