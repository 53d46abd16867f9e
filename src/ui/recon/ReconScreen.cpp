/*
 * Runs the recon page: three cards, and below them a results area rebuilt from the kept outcome,
 * notices and report. The cards' signals reach start methods, which turn a press away while an
 * action runs and otherwise start a detached coroutine; check, sync, export and import go through
 * runReconAction and the port this screen supplies. State flows back from watched providers and
 * the busy and progress fields through updateServer into the cards. The screen may go during a
 * co_await, so the coroutines hold a QPointer to it and touch it afterwards only while that is
 * set.
 */
#include "ui/recon/ReconScreen.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/ExchangeFile.h"
#include "data/util/Fmt.h"
#include "session/auth/CoreConnectionController.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/DataVersion.h"
#include "session/reporting/DetachedTask.h"
#include "session/settings/AppSettingsController.h"
#include "session/sync/AutoSyncController.h"
#include "session/sync/SyncClock.h"
#include "session/sync/SyncService.h"
#include "ui/frame/ShowToast.h"
#include "ui/frame/ToastHost.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/ReaderNotice.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/layout/ContentSlot.h"
#include "ui/platform/FilePickerProvider.h"
#include "ui/platform/FileSharerProvider.h"
#include "ui/recon/DeviceCard.h"
#include "ui/recon/DeviceSummaryProvider.h"
#include "ui/recon/ExchangeCard.h"
#include "ui/recon/OutcomeCard.h"
#include "ui/recon/ReconLabels.h"
#include "ui/recon/ReportView.h"
#include "ui/recon/ResumeSheet.h"
#include "ui/recon/RunReconAction.h"
#include "ui/recon/ServerCard.h"
#include "ui/recon/SyncNoticeList.h"
#include "ui/routing/Router.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/views/AppCard.h"
#include "ui/views/SectionHeader.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace vorimo {

// Problems outrank parity: with 2 of them the toast is "Synced with 2 problem(s)." even when the
// report is at par.
QString ReconScreen::syncToast(const SyncOutcome& outcome) {
    if (!outcome.problems.isEmpty())
        return QStringLiteral("Synced with %1 problem(s).").arg(outcome.problems.size());
    return QStringLiteral("Synced - ") +
           (outcome.report.atPar() ? QStringLiteral("at par with the server")
                                   : QStringLiteral("see the recon below")) +
           QLatin1Char('.');
}

QString ReconScreen::exportedNotice(const QString& fileName) {
    return QStringLiteral("Exchange file exported: ") + fileName + QLatin1Char('.');
}

ReconScreen::ReconScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router) {
    setObjectName(QStringLiteral("reconScreen"));
    setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_topBar = new TopBar(kTitle, this);
    m_topBar->setBackVisible(true);
    page->addWidget(m_topBar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area is a Tab stop of its own unless told otherwise: an unnamed one.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* column = new CenteredColumn(kMaxWidth);
    column->column()->setContentsMargins(16, 8, 16, 24);
    column->column()->setSpacing(12);
    m_device = new DeviceCard;
    m_server = new ServerCard;
    m_exchange = new ExchangeCard;
    column->addWidget(m_device);
    column->addWidget(m_server);
    column->addWidget(m_exchange);
    // A container of its own keeps the results' place below the three cards while its contents are
    // replaced.
    auto* results = new QWidget;
    m_results = new QVBoxLayout(results);
    m_results->setContentsMargins(0, 0, 0, 0);
    m_results->setSpacing(12);
    column->addWidget(results);
    // Takes up the spare height, so the cards stay at the top of a tall window.
    column->column()->addStretch(1);
    scroll->setWidget(column);
    page->addWidget(scroll, 1);

    connect(m_topBar, &TopBar::backRequested, this, [this] {
        if (m_router && m_router->canPop())
            m_router->pop();
    });
    connect(m_server, &ServerCard::resumeRequested, this, &ReconScreen::startResume);
    connect(m_server, &ServerCard::checkRequested, this, &ReconScreen::startCheck);
    connect(m_server, &ServerCard::syncRequested, this, &ReconScreen::startSync);
    connect(m_server, &ServerCard::autoSyncRequested, this, &ReconScreen::requestAutoSync);
    connect(m_exchange, &ExchangeCard::exportRequested, this, &ReconScreen::startExport);
    connect(m_exchange, &ExchangeCard::importRequested, this, &ReconScreen::startImport);

    // The watches come after the cards, because their callbacks reach into them.
    m_ref = new ViewRef(container, this);
    m_ref->watch(deviceSummaryProvider,
                 [this](const AsyncValue<DeviceSummary>& value) { m_device->show(value); });
    m_ref->watch(coreConnectionProvider, [this](const std::optional<CoreConnection>&) { updateServer(); });
    m_ref->watch(appSettingsProvider, [this](const AppSettings&) { updateServer(); });
    m_ref->watch(autoSyncProvider, [this](const AutoSyncState& state) {
        // Set ahead of updateServer, which uses this field to enable or disable export and import.
        // The start methods consult it as well.
        m_backgroundRunning = state.running;
        updateServer();
    });
    // Gives the server card and the buttons their first state, whether or not a watch has reported
    // yet.
    updateServer();
}

ReconScreen::~ReconScreen() = default;

// No title is set until showReport has run; "Recon" stands in until then.
QString ReconScreen::reportTitle() const {
    return m_reportTitle.value_or(QStringLiteral("Recon"));
}

// Throws where a null store would otherwise reach the actions, so that runReconAction tells
// kNoStore like any other failure. The shared pointer returned keeps the store alive for as long
// as the caller holds it, across waits too.
std::shared_ptr<ChamaStore> ReconScreen::openStore() const {
    std::shared_ptr<ChamaStore> store = m_container.read(localStoreProvider);
    if (!store)
        throw ApiException(kNoStore);
    return store;
}

// Puts the whole state together afresh from the providers and the fields on each call, so a caller
// need not say what changed and the card shows no mix of old and new. The buttons of the exchange
// card are brought in line at the same time.
void ReconScreen::updateServer() {
    ServerCardState state;
    state.connection = m_container.read(coreConnectionProvider);
    state.autoSync = m_container.read(appSettingsProvider).autoSync;
    state.background = m_container.read(autoSyncProvider);
    state.busy = m_busy;
    state.progress = m_progress;
    m_server->setState(state);
    updateActions();
}

// The same two conditions guard startExport and startImport; buttons and guards have to agree, or
// a button would look ready and do nothing.
void ReconScreen::updateActions() {
    m_exchange->setActionsEnabled(!m_busy && !m_backgroundRunning);
}

void ReconScreen::setProgress(const std::optional<QString>& text) {
    m_progress = text;
    updateServer();
}

// Only keeps the report and its title. The caller sets or clears m_outcome and then calls
// updateResults, so that the cards are rebuilt once, from fields that belong together.
void ReconScreen::showReport(const ReconReport& report, const QString& title) {
    m_report = report;
    m_reportTitle = title;
}

void ReconScreen::updateResults() {
    // A new check or sync replaces the cards under the focus: it goes to their counterparts. The
    // new cards take their place in the Tab order, after the exchange card.
    ContentSlot results = ContentSlot::wholeOf(m_results);
    ContentSlot::Swap swap(results, this);
    QBoxLayout* layout = swap.clear();
    // Cleared first because each card below is optional: one not built this time must not leave a
    // pointer to the card it had before.
    m_outcomeCard = nullptr;
    m_noticesCard = nullptr;
    m_reportHeader = nullptr;
    m_reportView = nullptr;
    // An outcome card lists its own notices, so the separate card appears only when the outcome is
    // gone and notices remain, as after a comparison that follows a sync.
    if (m_outcome) {
        m_outcomeCard = new OutcomeCard(*m_outcome);
        FocusKey::set(m_outcomeCard, QStringLiteral("recon:outcome"));
        layout->addWidget(m_outcomeCard);
    } else if (!m_notices.isEmpty()) {
        m_noticesCard = new AppCard(new SyncNoticeList(m_notices),
                                    QMargins(16 - ReconLabels::kRoom, 14 - ReconLabels::kRoom,
                                             16 - ReconLabels::kRoom, 14 - ReconLabels::kRoom),
                                    {}, withOpacity(QColor::fromRgba(AppColors::orange), 0.08));
        FocusKey::set(m_noticesCard, QStringLiteral("recon:notices"));
        layout->addWidget(m_noticesCard);
    }
    if (m_report) {
        const QString checked = QStringLiteral("Checked ") + Fmt::dateTime(m_report->checkedAt);
        // The stop's room stands in for the heading's own padding.
        const int room = ReconLabels::kRoom;
        const QMargins padding = SectionHeader::defaultPadding();
        m_reportHeader = new SectionHeader(reportTitle(), checked, {}, {},
                                           QMargins(0, padding.top() - room, 0, padding.bottom() - room));
        // The heading is read as a stop of its own: which comparison this is, and when.
        auto* heading = new ReadingStop(m_reportHeader);
        heading->setReading(reportTitle() + QStringLiteral(", ") + checked);
        FocusKey::set(heading, QStringLiteral("recon:reportHeading"));
        layout->addWidget(heading);
        m_reportView = new ReportView(*m_report);
        FocusKey::set(m_reportView, QStringLiteral("recon:report"));
        layout->addWidget(m_reportView);
    }
}

// --- the port the actions run through

ReconPortRef ReconScreen::port() {
    return ReconPortRef(this, this);
}

// The progress text goes at both ends of an action, so that none is carried into the next. An
// action therefore sets its first text after busy is on, as check does.
void ReconScreen::setBusy(bool busy) {
    m_busy = busy;
    m_progress.reset();
    updateServer();
}

void ReconScreen::tell(const QString& message, bool error) {
    showToast(this, message, error);
}

QCoro::Task<bool> ReconScreen::ask(const QString& title, const QString& text, const QString& yes) {
    return confirm(this, title, text, yes);
}

void ReconScreen::showComparison(const ReconReport& report, const QString& title) {
    showReport(report, title);
    // Dropped before the rebuild, which would otherwise draw the old outcome above a newer
    // comparison. m_notices stays, so the records settled by the last sync remain in view.
    m_outcome.reset();
    updateResults();
}

// --- actions

void ReconScreen::startCheck() {
    // Read at the press and copied into the action, which so works with the connection tested here
    // even if the provider changes meanwhile.
    const std::optional<CoreConnection> connection = m_container.read(coreConnectionProvider);
    // The guards stand here as well as in the buttons: m_busy covers this screen's own actions,
    // m_backgroundRunning the automatic sync, and without a connection there is no server to
    // compare with.
    if (m_busy || m_backgroundRunning || !connection)
        return;
    startDetached(runReconAction(port(), [this, c = *connection] { return check(c); }));
}

void ReconScreen::startSync() {
    const std::optional<CoreConnection> connection = m_container.read(coreConnectionProvider);
    if (m_busy || m_backgroundRunning || !connection)
        return;
    startDetached(runReconAction(port(), [this, c = *connection] { return sync(c); }));
}

void ReconScreen::startExport() {
    if (m_busy || m_backgroundRunning)
        return;
    startDetached(runReconAction(port(), [this] { return exportFile(); }));
}

void ReconScreen::startImport() {
    if (m_busy || m_backgroundRunning)
        return;
    startDetached(runReconAction(port(), [this] { return importFile(); }));
}

// Only an action of this screen holds resuming back, not a background run. It starts outside
// runReconAction, so it does not turn the screen busy itself.
void ReconScreen::startResume() {
    if (m_busy)
        return;
    startDetached(resume());
}

// Not guarded: the setting can be switched while an action runs.
void ReconScreen::requestAutoSync(bool on) {
    startDetached(storeAutoSync(on));
}

QCoro::Task<> ReconScreen::check(CoreConnection connection) {
    // Made before the first co_await, while the screen is surely there. After a wait it is null if
    // the screen has been destroyed.
    QPointer<ReconScreen> self(this);
    setProgress(QStringLiteral("Comparing with the server"));
    // The service is a local of the coroutine, so it stays alive until the comparison it starts
    // has been awaited.
    const SyncService service = syncServiceFor(openStore(), connection, m_container.read(syncClockProvider));
    QCoro::Task<ReconReport> comparing = service.recon();
    ReconReport report = co_await std::move(comparing);
    if (self)
        showComparison(report, QStringLiteral("This device and the server"));
}

QCoro::Task<> ReconScreen::sync(CoreConnection connection) {
    QPointer<ReconScreen> self(this);
    // Fetched up front, because after a wait m_container could be reached only through a screen
    // that may be gone. The container itself outlives the screen.
    ProviderContainer* container = &m_container;
    const SyncService service = syncServiceFor(openStore(), connection, container->read(syncClockProvider));
    // May be called after the user has left, so it captures the guarded pointer and not this.
    SyncService::Progress progress = [self](const QString& text) {
        if (self)
            self->setProgress(text);
    };
    QCoro::Task<SyncOutcome> syncing = service.sync(progress);
    std::optional<SyncOutcome> landed;
    std::exception_ptr failure;
    try {
        landed = co_await std::move(syncing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // What went up before the failure may now be in doubt: the device card counts it afresh.
        container->invalidate(deviceSummaryProvider);
        // Goes on to runReconAction, which tells it. The bump, the refresh and the results below
        // are skipped.
        std::rethrow_exception(failure);
    }
    // landed holds a value here, since a failure has rethrown above.
    SyncOutcome outcome = std::move(*landed);
    // The sync has landed: every view reloads, whether or not this screen is still there.
    container->notifier(dataVersionProvider).bump();
    refreshChama(*container);
    if (self) {
        // The fields come first and the rebuild last, because updateResults reads them together.
        // The outcome stays set, so its card stands above the "After the sync" report; an empty
        // notice list clears the one kept from an earlier sync.
        m_outcome = outcome;
        m_notices = outcome.notices;
        showReport(outcome.report, QStringLiteral("After the sync"));
        updateResults();
        showToast(this, syncToast(outcome), !outcome.problems.isEmpty());
    }
}

QCoro::Task<> ReconScreen::resume() {
    QPointer<ReconScreen> self(this);
    ProviderContainer* container = &m_container;
    QCoro::Task<bool> asking = showResumeSheet(this, *container);
    const bool resumed = co_await std::move(asking);
    // Any answer but a resume ends here without a word.
    if (resumed && self) {
        showToast(this, QStringLiteral("Syncing resumed."));
        // Detached, so that this coroutine ends at once and does not wait for the sync.
        startDetached(container->notifier(autoSyncProvider).run());
    }
}

QCoro::Task<> ReconScreen::storeAutoSync(bool on) {
    QPointer<ReconScreen> self(this);
    ProviderContainer* container = &m_container;
    std::exception_ptr failure;
    try {
        QCoro::Task<> storing = container->notifier(appSettingsProvider).setAutoSync(on);
        co_await std::move(storing);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the failure needs the screen. Once a switch to on is stored, the automatic sync is
    // asked for through the container even if the user has left; a switch to off starts nothing.
    if (failure) {
        if (self) {
            showToast(this, describeError(failure), true);
            // Hands the provider's value to the card again, since the switch may still show the
            // choice that failed to be stored.
            updateServer();
        }
    } else if (on) {
        // Asked once the value is stored, so that it sees the setting on.
        startDetached(container->notifier(autoSyncProvider).maybeRun());
    }
}

QCoro::Task<> ReconScreen::exportFile() {
    // With no store open this throws before a document is built or a dialog shown.
    const std::shared_ptr<ChamaStore> store = openStore();
    const std::shared_ptr<const Clock> clock = m_container.read(clockProvider);
    // Everything up to the share runs without a wait, so the members can be used here without
    // testing the screen.
    const Json document = Exchange::exportDocument(*store, *clock);
    SharedFile file;
    file.bytes = Exchange::toText(document);
    file.mimeType = ExchangeFile::kMimeType;
    file.name = ExchangeFile::exportName(store->tenant(), clock->now());
    const std::shared_ptr<FileSharer> sharer = m_container.read(fileSharerProvider);
    QPointer<ReconScreen> self(this);
    // A failed write throws. The screen shows nothing more; a reader is told the file's name,
    // since the focus back on Export says nothing of it.
    QCoro::Task<bool> sharing = sharer->share(this, file, ExchangeFile::kShareTitle);
    const bool shared = co_await std::move(sharing);
    if (shared && self) {
        // Told by the name it was saved under: the user may have renamed it in the dialog.
        const QString saved = sharer->lastSavedName();
        // An empty saved name falls back on the proposed one: proposed "march" and saved as
        // "april" is told as "april", with no saved name as "march".
        ReaderNotice::tell(this, exportedNotice(saved.isEmpty() ? file.name : saved));
    }
}

// A confirmed import is applied whether or not the screen is still open, and its outcome, good or
// bad, is toasted wherever the user is; only the screen's report needs the screen.
QCoro::Task<> ReconScreen::importFile() {
    QPointer<ReconScreen> self(this);
    // The window's toasts, found while the screen is there to find them from.
    const QPointer<ToastHost> toasts(ToastHost::of(this));
    ProviderContainer* container = &m_container;
    // Made before the picker opens, so that a missing store throws before the user is asked for a
    // file. The flow lives in this frame, which awaits run to its end, and so outlives its task as
    // run requires.
    ImportFlow flow(*container, openStore(), container->read(clockProvider), port(),
                    [toasts](const QString& message, bool error) {
                        // The host is held by a guarded pointer too: once the window's toasts are
                        // gone, the message is dropped.
                        if (toasts)
                            toasts->showToast(message, error);
                    });
    const std::shared_ptr<FilePicker> picker = container->read(filePickerProvider);
    QCoro::Task<QList<PickedFile>> picking = picker->pickFiles(this, {ExchangeFile::kExtension});
    const QList<PickedFile> files = co_await std::move(picking);
    // Nothing picked, a name of another kind typed past the filter, or the screen went away while
    // the picker was open: nothing to show, nothing read.
    if (!files.isEmpty() && self &&
        PickedFile::hasExtension(files.first().name(), {ExchangeFile::kExtension})) {
        // From here on the screen is reached only through the flow's port, so nothing after this
        // wait needs to test self. The emptiness test above has to come before first().
        QCoro::Task<> importing = flow.run(files.first());
        co_await std::move(importing);
    }
}

} // namespace vorimo
