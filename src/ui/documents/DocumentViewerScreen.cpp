#include "ui/documents/DocumentViewerScreen.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/ReadingText.h"
#include "ui/documents/DocumentDetails.h"
#include "ui/documents/ImageView.h"
#include "ui/documents/PdfModuleLoader.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/platform/DocumentFileKinds.h"
#include "ui/platform/FileOpenerProvider.h"
#include "ui/platform/FileSharerProvider.h"
#include "ui/routing/PageContext.h"
#include "ui/sheets/DocumentSheet.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/views/EmptyState.h"
#include "ui/views/ErrorState.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QFrame>
#include <QMenu>
#include <QMimeDatabase>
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

QWidget* cannotShow(const QString& downloadedName) {
    return new EmptyState(
        Icon::named("insert_drive_file"), downloadedName,
        QStringLiteral("This kind of file cannot be shown in the app. Tap share to open it in "
                       "Word, Excel or another app."));
}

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

// The download, kept in one shared result for the content and every share.
QCoro::Task<void> download(std::shared_ptr<SharedResult<DocumentFile>> result,
                           std::shared_ptr<ChamaRepository> repository, qint64 id, bool mine) {
    std::exception_ptr failure;
    std::optional<DocumentFile> file;
    try {
        if (!repository)
            throw ApiException(QStringLiteral("You are signed out."));
        QCoro::Task<DocumentFile> fetching = repository->downloadDocument(id, mine);
        DocumentFile fetched = co_await std::move(fetching);
        file = std::move(fetched);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (file)
        result->succeed(std::move(*file));
    else
        result->fail(failure);
}

SharedFile sharedFileOf(const DocumentFile& file) {
    SharedFile shared;
    shared.bytes = file.bytes;
    shared.name = file.fileName;
    shared.mimeType = QMimeDatabase().mimeTypeForFile(file.fileName, QMimeDatabase::MatchExtension).name();
    return shared;
}

QCoro::Task<void> shareFile(QPointer<DocumentViewerScreen> self,
                            std::shared_ptr<SharedResult<DocumentFile>> result,
                            std::shared_ptr<FileSharer> sharer, QString title) {
    std::exception_ptr failure;
    try {
        auto waiting = SharedResult<DocumentFile>::wait(result);
        const DocumentFile file = co_await waiting;
        if (self) {
            // The sharer sanitises the downloaded name before it becomes a path.
            QCoro::Task<bool> sharing = sharer->share(self, sharedFileOf(file), title);
            co_await std::move(sharing);
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && self)
        showToast(self, describeError(failure), true);
}

QCoro::Task<void> openFile(QPointer<DocumentViewerScreen> self,
                           std::shared_ptr<SharedResult<DocumentFile>> result,
                           std::shared_ptr<FileOpener> opener) {
    std::exception_ptr failure;
    try {
        auto waiting = SharedResult<DocumentFile>::wait(result);
        const DocumentFile file = co_await waiting;
        // The opener goes by the downloaded name made safe, whatever the record says.
        if (self && !opener->open(sharedFileOf(file)))
            throw ApiException(
                QStringLiteral("This kind of file is not opened from Vorimo. Save a copy instead."));
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && self)
        showToast(self, describeError(failure), true);
}

QCoro::Task<void> confirmAndDelete(QPointer<DocumentViewerScreen> self, ProviderContainer* container,
                                   GroupDocument document) {
    QCoro::Task<bool> asking =
        confirm(self, QStringLiteral("Delete ") + document.title + QStringLiteral("?"),
                QStringLiteral("The file is removed from the chama's repository for everyone."),
                QStringLiteral("Delete"), ConfirmKind::Remove);
    const bool confirmed = co_await std::move(asking);
    if (confirmed && self) {
        std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
        const qint64 id = document.id;
        auto action = [repository, id] {
            if (!repository)
                throw ApiException(QStringLiteral("You are signed out."));
            return repository->deleteDocument(id);
        };
        // On success runAction closes the viewer's page.
        QCoro::Task<void> deleting =
            runAction(self, *container, std::move(action), QStringLiteral("Document deleted."), true);
        co_await std::move(deleting);
    }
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

    m_ref->watch(permissionsProvider, [this](const Permissions& permissions) {
        const bool manage = permissions.canManageDocuments();
        if (manage && !m_menuButton) {
            m_menuButton = new IconButton(Icon::named("more_vert"), m_topBar);
            m_menuButton->setToolTip(QStringLiteral("More"));
            m_menuButton->setAccessibleName(QStringLiteral("More"));
            m_topBar->addAction(m_menuButton);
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
    // The PDF view reads the document, which reads the buffer: they go in that order.
    delete m_content;
    m_content = nullptr;
    delete m_pdf;
    delete m_buffer;
}

void DocumentViewerScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startDownload();
}

void DocumentViewerScreen::startDownload() {
    if (m_file)
        return;
    m_file = std::make_shared<SharedResult<DocumentFile>>();
    // Read once, not watched: the download is never repeated while the viewer lives.
    std::shared_ptr<ChamaRepository> repository = m_ref->read(repositoryProvider);
    const bool mine = !m_ref->read(isOfficerProvider);
    startDetached(download(m_file, repository, m_document.id, mine));
    auto show = [](QPointer<DocumentViewerScreen> self,
                   std::shared_ptr<SharedResult<DocumentFile>> result) -> QCoro::Task<void> {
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
    FocusKeeper keep(m_content, this);
    if (m_content) {
        m_area->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = view;
    m_showing = showing;
    m_area->addWidget(view, 1);
    view->show();
}

void DocumentViewerScreen::showFailure(const QString& message) {
    // No retry: the download is this viewer's one attempt; going back and in again tries anew.
    setContent(new ErrorState(message), Showing::Failed);
}

void DocumentViewerScreen::showFile(const DocumentFile& file) {
    m_downloadedName = file.fileName;
    switch (documentKindOf(kindText())) {
    case DocumentKind::Pdf: {
        const PdfModule* pdf = PdfModuleLoader::module();
        if (!pdf) {
            // A damaged installation: the file can still be shared to another app.
            setContent(cannotShow(file.fileName), Showing::Other);
            return;
        }
        m_buffer = new QBuffer();
        m_buffer->setData(file.bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_pdf = pdf->openDocument(m_buffer);
        m_pdf->setObjectName(file.fileName);
        const auto shown = [this, pdf, name = file.fileName] {
            const PdfModule::Status status = pdf->status(m_pdf);
            if (status == PdfModule::Status::Ready && pdf->pageCount(m_pdf) > 0) {
                QAbstractScrollArea* view = pdf->makePageView(m_pdf);
                view->setAccessibleName(name);
                view->setFrameShape(QFrame::NoFrame);
                // Pages on the theme's deepest surface, not the style's dark grey.
                const auto paint = [view] {
                    QPalette p = view->palette();
                    p.setColor(QPalette::Dark,
                               QColor::fromRgba(AppTheme::active().scheme.surfaceContainerHighest));
                    view->setPalette(p);
                    view->viewport()->update();
                };
                paint();
                connect(&ThemeSignals::instance(), &ThemeSignals::changed, view, paint);
                setContent(view, Showing::Pdf);
                return true;
            }
            if (status != PdfModule::Status::Loading) {
                setContent(cannotShow(name), Showing::Other);
                return true;
            }
            return false;
        };
        // Only the first settled status counts: it replaces the spinner.
        if (!shown())
            pdf->onStatusChanged(m_pdf, this, [this, shown] {
                if (m_showing == Showing::Loading)
                    shown();
            });
        return;
    }
    case DocumentKind::Image: {
        QImage image = QImage::fromData(file.bytes);
        if (image.isNull()) {
            setContent(cannotShow(file.fileName), Showing::Other);
            return;
        }
        setContent(new ImageView(std::move(image)), Showing::Image);
        return;
    }
    case DocumentKind::Text: {
        // Malformed sequences become replacement characters rather than failing the file.
        auto* text = new ReadingText(QString::fromUtf8(file.bytes), false);
        text->setMargin(18);
        text->setAccessibleName(file.fileName);
        setContent(text, Showing::Text);
        return;
    }
    case DocumentKind::Other:
        setContent(cannotShow(file.fileName), Showing::Other);
        return;
    }
}

void DocumentViewerScreen::share() {
    // One share at a time: a second press while the download runs or the save dialog is open
    // would open one dialog after another.
    if (m_sharing)
        return;
    m_sharing = true;
    startDownload();
    QCoro::Task<void> sharing = shareFile(QPointer<DocumentViewerScreen>(this), m_file,
                                          m_ref->read(fileSharerProvider), m_document.title);
    // The guard falls whatever the share ends with, so no failure leaves the button dead.
    auto run = [](QPointer<DocumentViewerScreen> self, QCoro::Task<void> task) -> QCoro::Task<void> {
        const BusyGuard idle(self, [viewer = self.data()] { viewer->m_sharing = false; });
        co_await std::move(task);
    };
    startDetached(run(QPointer<DocumentViewerScreen>(this), std::move(sharing)));
}

bool DocumentViewerScreen::opensElsewhere() const {
    return !m_downloadedName.isEmpty() && isDocumentFileName(m_downloadedName);
}

void DocumentViewerScreen::openElsewhere() {
    if (!opensElsewhere())
        return;
    startDetached(openFile(QPointer<DocumentViewerScreen>(this), m_file, m_ref->read(fileOpenerProvider)));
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
    connect(edit, &QAction::triggered, this, [this] { choose(QStringLiteral("edit")); });
    QAction* remove = menu->addAction(Icon::named("delete").qicon(20, QColor::fromRgba(AppColors::red)),
                                      QStringLiteral("Delete"));
    connect(remove, &QAction::triggered, this, [this] { choose(QStringLiteral("delete")); });
    m_menu = menu;
    menu->popup(m_menuButton->mapToGlobal(
        QPoint(m_menuButton->width() - menu->sizeHint().width(), m_menuButton->height())));
}

void DocumentViewerScreen::choose(const QString& choice) {
    if (m_acting || !m_ref->read(permissionsProvider).canManageDocuments())
        return;
    const bool edit = choice == QLatin1String("edit");
    if (!edit && choice != QLatin1String("delete"))
        return;
    m_acting = true;
    auto run = [](QPointer<DocumentViewerScreen> self, ProviderContainer* container, GroupDocument document,
                  bool edit) -> QCoro::Task<void> {
        // The menu comes back however the action ends; a programming error goes on to the reporter.
        const BusyGuard idle(self, [viewer = self.data()] { viewer->m_acting = false; });
        // An edit refreshes the lists behind the viewer; the viewer keeps the record it was given.
        if (edit) {
            QCoro::Task<void> editing = showDocumentSheet(self, *container, document);
            co_await std::move(editing);
        } else {
            QCoro::Task<void> deleting = confirmAndDelete(self, container, document);
            co_await std::move(deleting);
        }
    };
    startDetached(run(QPointer<DocumentViewerScreen>(this), &m_container, m_document, edit));
}

} // namespace vorimo
