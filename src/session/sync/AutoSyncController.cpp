/*
 * Runs the background sync and publishes its progress as AutoSyncState. maybeRun checks the
 * setting and the spacing, then hands over to run, which checks that a sync is possible, marks the
 * state as running, awaits SyncService and writes the result back into the state. A refused token
 * goes through forgetRefused before the run is marked ended. A connection that could not be
 * forgotten is remembered in m_heldBack, which run consults at its start.
 */
#include "session/sync/AutoSyncController.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "session/auth/CoreConnectionController.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataVersion.h"
#include "session/reporting/DetachedTask.h"
#include "session/reporting/ErrorReporter.h"
#include "session/settings/AppSettingsController.h"
#include "session/sync/SyncClock.h"
#include "session/sync/SyncService.h"

#include <exception>

namespace vorimo {

const NotifierProvider<AutoSyncController> autoSyncProvider;

namespace {

const QString kSeparator = QStringLiteral(" \u00b7 ");

} // namespace

QString AutoSyncController::summary(const SyncOutcome& outcome) {
    QString text = QStringLiteral("Sent ") + QString::number(outcome.sent) + kSeparator +
                   QStringLiteral("received ") + QString::number(outcome.received) + kSeparator +
                   QStringLiteral("updated ") + QString::number(outcome.updated);
    if (!outcome.problems.isEmpty())
        text += kSeparator + QString::number(outcome.problems.size()) + QStringLiteral(" problem(s)");
    if (outcome.report.atPar())
        text += kSeparator + QStringLiteral("at par");
    // What was settled on content alone is named, one record a line: the user must check it.
    for (const QString& notice : outcome.notices)
        text += QLatin1Char('\n') + notice;
    return text;
}

QCoro::Task<> AutoSyncController::maybeRun() {
    if (!ref().read(appSettingsProvider).autoSync)
        co_return;
    const std::shared_ptr<const Clock> clock = ref().read(syncClockProvider);
    const qint64 spacingMs = std::chrono::milliseconds(kSpacing).count();
    // Empty until a first run ends, so the first call is never held off. If a run ended at
    // 1,000,000 ms, a call at 1,299,999 returns and one at 1,300,000 goes on.
    if (m_lastRunEndedMs && clock->monotonicMs() - *m_lastRunEndedMs < spacingMs)
        co_return;
    co_await run();
}

QCoro::Task<std::optional<SyncOutcome>> AutoSyncController::run() {
    if (state().running)
        co_return std::nullopt;
    const std::shared_ptr<ChamaStore> store = ref().read(localStoreProvider);
    const std::optional<CoreConnection> connection = ref().read(coreConnectionProvider);
    if (!store || !connection || ref().read(isDemoProvider))
        co_return std::nullopt;
    // An import is applying: the run would only wait for it, and the next one comes soon enough.
    if (store->writeTurn()->held())
        co_return std::nullopt;
    const QString tenant = store->tenant();
    // The whole connection is compared, so a changed one, or another group, passes.
    if (m_heldBack && m_heldBack->tenant == tenant && m_heldBack->connection == *connection)
        co_return std::nullopt; // refused before, and still not replaced
    const std::shared_ptr<const Clock> clock = ref().read(syncClockProvider);

    // Set before the first suspension, so an overlapping call sees running and returns. Copying
    // the state keeps the last summary and time visible meanwhile.
    AutoSyncState started = state();
    started.running = true;
    started.lastError.reset();
    setState(started);

    std::optional<SyncOutcome> outcome;
    std::optional<QString> failure;
    bool refused = false;
    try {
        const SyncService service = syncServiceFor(store, *connection, clock);
        QCoro::Task<SyncOutcome> syncing = service.sync();
        SyncOutcome done = co_await std::move(syncing);
        outcome = std::move(done);
    } catch (const ApiException& e) {
        // Only noted here, because a handler cannot co_await; the forgetting follows below, while
        // running still blocks another run.
        refused = e.unauthorized();
        failure = refused ? kSessionEnded : e.message();
    } catch (...) {
        failure = describeError(std::current_exception());
    }
    if (refused && mounted())
        co_await forgetRefused(tenant, *connection);
    // The provider may have been disposed during an await, so its state is left alone from here.
    if (!mounted())
        co_return outcome;

    // Failed runs count too, so maybeRun also waits out the spacing after a failure.
    m_lastRunEndedMs = clock->monotonicMs();
    AutoSyncState ended = state();
    ended.running = false;
    ended.lastRunAt = clock->now();
    if (outcome) {
        ref().notifier(dataVersionProvider).bump();
        ended.lastSummary = summary(*outcome);
        ended.lastError =
            outcome->problems.isEmpty() ? std::nullopt : std::optional<QString>(outcome->problems.front());
    } else {
        // lastSummary stays that of the last successful run.
        ended.lastError = failure;
    }
    setState(ended);
    co_return outcome;
}

QCoro::Task<> AutoSyncController::forgetRefused(QString tenant, CoreConnection refused) {
    const std::shared_ptr<ChamaStore> open = ref().read(localStoreProvider);
    const std::optional<CoreConnection> current = ref().read(coreConnectionProvider);
    // The same group now has another token, so disconnecting would drop the replacement rather
    // than the refused connection.
    if (open && open->tenant() == tenant && current && current->token != refused.token)
        co_return;
    try {
        co_await ref().notifier(coreConnectionProvider).disconnect(tenant);
    } catch (...) {
        // The connection stays stored and set; every later run would be refused again.
        ErrorReporter::Options options;
        options.where = QStringLiteral("AutoSyncController");
        startDetached(ErrorReporter::report(std::current_exception(), std::nullopt, std::move(options)));
        // Checked again, since disconnect may have suspended.
        if (mounted())
            m_heldBack = HeldBack{std::move(tenant), std::move(refused)};
    }
}

} // namespace vorimo
