/*
 * Drives the background sync controller through whole runs against a fake HTTP server, and checks
 * the state it leaves behind: running flag, last run time, summary and error. Each test builds its
 * own rig, fills the device and server sides, calls start() once, then awaits run() or maybeRun().
 * start() cannot abort its caller when a check inside it fails, so the tests look at
 * currentTestFailed() before touching the container. Server, secure store, clock and container
 * share one rig, so a test can change the accepted token or the time between two runs. How much
 * was synced is read from the requests the server recorded.
 */
#include "data/errors/ApiException.h"
#include "data/exchange/BackgroundExchange.h"
#include "data/exchange/Exchange.h"
#include "session/auth/CoreConnectionController.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataVersion.h"
#include "session/reporting/ErrorReporter.h"
#include "session/secrets/FailingSecureStore.h"
#include "session/secrets/MemorySecureStore.h"
#include "session/secrets/SecureStoreProvider.h"
#include "session/settings/MemoryPreferenceStore.h"
#include "session/settings/PreferencesProvider.h"
#include "session/sync/AutoSyncController.h"
#include "session/sync/SyncClock.h"
#include "session/sync/SyncService.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/FakeApiServer.h"
#include "support/session/FakeExchangeServer.h"

#include <QScopeGuard>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <memory>
#include <vector>

using namespace vorimo;

namespace {

const QString kToken = "core-token";

// A device-kept group with its server, and a container in which the background sync runs.
struct Rig {
    // Declaration order matters in this struct: the fake exchange is built from the server and the
    // fixture's tenant, and the container, declared last, is destroyed before the stores and
    // server its providers work with.
    test::GroupFixture fx;
    test::FakeApiServer server;
    test::FakeExchangeServer exchange{server, fx.tenant()};
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SecureStore> inUse = secure; // the container's secure store
    std::unique_ptr<ProviderContainer> container;

    struct Setup {
        bool autoSync = true;
        bool localStore = true;
        bool demo = false;
        bool linked = true;
        std::shared_ptr<SecureStore> secure; // none: the memory store
    };

    // The defaults give the very connection start() stores, so a test can compare the provider's
    // value with connection() to show that it was left alone.
    CoreConnection connection(const QString& token = kToken) const {
        return CoreConnection{server.baseUrl(), "treasurer@fixture.chama", token, true};
    }
    // Writes to the secure store only. A container that has already read its connection has to be
    // told with invalidate(coreConnectionProvider) before it picks up the new token.
    void link(const QString& token) {
        test::await(inUse->write(CoreConnectionController::key(fx.tenant()), connection(token).toText()));
    }

    // Callers check QTest::currentTestFailed() afterwards.
    void start(const Setup& setup) {
        prefs->setBool("auto_sync", setup.autoSync);
        // Must come before link(), which writes to inUse; otherwise the connection would land in
        // the memory store while the container reads the other one.
        if (setup.secure)
            inUse = setup.secure;
        if (setup.linked)
            link(kToken);
        std::vector<Override> overrides;
        overrides.push_back(preferencesProvider.overrideWithValue(prefs));
        overrides.push_back(secureStoreProvider.overrideWithValue(inUse));
        // A null store stands for a session whose data is not kept on the device.
        overrides.push_back(localStoreProvider.overrideWithValue(
            setup.localStore ? fx.storePtr() : std::shared_ptr<ChamaStore>()));
        overrides.push_back(isDemoProvider.overrideWithValue(setup.demo));
        overrides.push_back(syncClockProvider.overrideWithValue(fx.clockPtr()));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // The first read starts loading the connection, whose value arrives later. Without the
        // wait below, a run started at once could find no connection and be skipped.
        container->read(coreConnectionProvider);
        if (setup.linked && setup.localStore)
            VORIMO_TRY_VERIFY(container->read(coreConnectionProvider).has_value());
    }

    AutoSyncController& controller() { return container->notifier(autoSyncProvider); }
    AutoSyncState state() { return container->read(autoSyncProvider); }
    // One complete sync fetches the export twice, so two requests count as one sync. The integer
    // division drops a run that stopped at its first export: 1 request gives 0 syncs, 3 give 1.
    // Tests of refused or failed runs therefore use exports() instead.
    int syncs() const { return int(server.requestsTo("/v1/exchange/export").size()) / 2; }
    int exports() const { return int(server.requestsTo("/v1/exchange/export").size()); }
};

// Leaves the secure member null, so start() keeps the rig's memory store.
Rig::Setup setup(bool autoSync, bool localStore, bool demo, bool linked) {
    Rig::Setup out;
    out.autoSync = autoSync;
    out.localStore = localStore;
    out.demo = demo;
    out.linked = linked;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and takes a slot ending in _data as the table for the
// test of the same name, calling that test once per row with a fresh rig.
class TestAutoSyncController : public QObject {
    Q_OBJECT

private slots:
    void runsOnlyWhenAllowed_data() {
        QTest::addColumn<bool>("autoSync");
        QTest::addColumn<bool>("localStore");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("maybeRunSyncs");
        QTest::addColumn<bool>("runSyncs");
        QTest::newRow("linked group, setting on") << true << true << false << true << true << true;
        // The only row where the two entry points differ: the setting holds back maybeRun(), while
        // a direct run() syncs regardless of it. A demo group, a missing connection or a missing
        // local store stops both.
        QTest::newRow("setting off") << false << true << false << true << false << true;
        QTest::newRow("demo group") << true << true << true << true << false << false;
        QTest::newRow("not linked") << true << true << false << false << false << false;
        QTest::newRow("server session") << true << false << false << true << false << false;
    }
    void runsOnlyWhenAllowed() {
        QFETCH(bool, autoSync);
        QFETCH(bool, localStore);
        QFETCH(bool, demo);
        QFETCH(bool, linked);
        QFETCH(bool, maybeRunSyncs);
        QFETCH(bool, runSyncs);
        Rig rig;
        rig.start(setup(autoSync, localStore, demo, linked));
        if (QTest::currentTestFailed())
            return;

        // A skipped run is not an error: the task ends normally in every row, so the request count
        // is what tells a skip from a sync.
        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        QCOMPARE(rig.syncs(), maybeRunSyncs ? 1 : 0);
        // A skip must leave no trace, not even a last run time.
        if (!maybeRunSyncs)
            QCOMPARE(rig.state(), AutoSyncState{});

        const AutoSyncState before = rig.state();
        // The clock has not moved since maybeRun(), so this also shows that run() ignores the
        // spacing. In the first row both calls sync, giving 1 + 1 = 2; with the setting off it is
        // 0 + 1 = 1.
        const auto ran = test::await(rig.controller().run());
        QVERIFY(ran.ok());
        QCOMPARE(ran.value->has_value(), runSyncs);
        QCOMPARE(rig.syncs(), (maybeRunSyncs ? 1 : 0) + (runSyncs ? 1 : 0));
        // Compared with the state just before the call, since a refused run() must not alter it
        // either.
        if (!runSyncs)
            QCOMPARE(rig.state(), before);
    }

    void spacingIsMeasuredOnTheMonotonicClock_data() {
        QTest::addColumn<int>("wallShiftSeconds");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<int>("runs");
        QTest::newRow("200 s later") << 0 << 200 << 1;
        // 299 and 300 seconds pin the limit from both sides: a second run is allowed once 300 full
        // seconds have passed, the limit itself included.
        QTest::newRow("299 s later") << 0 << 299 << 1;
        QTest::newRow("300 s later") << 0 << 300 << 2;
        // By the wall clock the second call comes 86,100 seconds before the first, yet it must
        // run, because 300 seconds really went by.
        QTest::newRow("wall clock set back a day, 300 s later") << -86400 << 300 << 2;
        // The opposite trap: the wall clock shows 86,410 seconds gone, but only 10 have passed, so
        // no second run is due.
        QTest::newRow("wall clock set forward a day, 10 s later") << 86400 << 10 << 1;
    }
    void spacingIsMeasuredOnTheMonotonicClock() {
        QFETCH(int, wallShiftSeconds);
        QFETCH(int, secondsLater);
        QFETCH(int, runs);
        Rig rig;
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        QCOMPARE(rig.syncs(), 1);
        // Kept so that a skipped second call can be shown to leave the earlier time in place.
        const std::optional<QDateTime> firstEnded = rig.state().lastRunAt;

        SettableClock& clock = rig.fx.clock();
        // Changes the wall time without counting as time passed; the next line supplies the
        // elapsed time that the spacing is measured by.
        clock.set(clock.now().addSecs(wallShiftSeconds));
        clock.advanceMs(qint64(secondsLater) * 1000);
        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        QCOMPARE(rig.syncs(), runs);
        // The spacing ignores the wall clock, but lastRunAt is wall time, meant to be shown as a
        // date. After the clock was set back it can therefore be earlier than the value before it.
        QCOMPARE(rig.state().lastRunAt, runs == 2 ? std::optional<QDateTime>(clock.now()) : firstEnded);
    }

    void summaryText_data() {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("updated");
        QTest::addColumn<int>("problems");
        QTest::addColumn<bool>("atPar");
        QTest::addColumn<QString>("summary");
        // The three counts are always written, even at zero. The problem count appears only when
        // it is above zero and "at par" only when the report agrees, each independently of the
        // other, as the last row shows.
        QTest::newRow("clean, at par")
            << 2 << 5 << 1 << 0 << true << "Sent 2 \u00b7 received 5 \u00b7 updated 1 \u00b7 at par";
        QTest::newRow("problems, not at par")
            << 0 << 0 << 0 << 2 << false << "Sent 0 \u00b7 received 0 \u00b7 updated 0 \u00b7 2 problem(s)";
        QTest::newRow("both")
            << 1 << 0 << 0 << 1 << true
            << "Sent 1 \u00b7 received 0 \u00b7 updated 0 \u00b7 1 problem(s) \u00b7 at par";
    }
    void summaryText() {
        QFETCH(int, sent);
        QFETCH(int, received);
        QFETCH(int, updated);
        QFETCH(int, problems);
        QFETCH(bool, atPar);
        QFETCH(QString, summary);
        SyncOutcome outcome;
        outcome.sent = sent;
        outcome.received = received;
        outcome.updated = updated;
        // Only the number of problems reaches the summary; their texts do not.
        for (int i = 0; i < problems; ++i)
            outcome.problems.append(QString("problem %1").arg(i));
        // An empty section counts as at par. A single key found only on the server is enough to
        // end that.
        ReconSection section("Savings");
        if (!atPar)
            section.onlyThere.append("C7");
        outcome.report.sections.append(section);
        QCOMPARE(AutoSyncController::summary(outcome), summary);
    }

    void successfulRunKeepsItsSummaryAndReloadsData() {
        Rig rig;
        // The member and the contribution exist on the device alone, which makes the two records
        // sent.
        rig.fx.member("M001", "Jane Doe");
        rig.fx.contribution("M001", 1, 500, QDate(2025, 1, 5), {{"code", "C1"}});
        // The contribution's member is known to neither side, so the record cannot be stored. It
        // becomes a problem instead of a received record, and stays on the server's side only.
        rig.exchange.put("contributions",
                         Json{{"code", "C7"}, {"memberNumber", "M404"}, {"status", "Pending"}});
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;
        // Declared before the subscription because the callback writes to it by reference.
        QList<bool> running;
        const Subscription watching =
            rig.container->listen(autoSyncProvider, [&](const AutoSyncState&, const AutoSyncState& next) {
                running.append(next.running);
            });

        const auto ran = test::await(rig.controller().run());
        QVERIFY(ran.ok() && ran.value->has_value());
        QCOMPARE((*ran.value)->sent, 2);
        // Exactly two state changes are expected: one when the run starts and one that carries the
        // result together with running = false. An extra notification in between would fail here.
        QCOMPARE(running, QList<bool>({true, false}));
        const AutoSyncState state = rig.state();
        QCOMPARE(state.running, false);
        QCOMPARE(state.lastRunAt, std::optional<QDateTime>(rig.fx.clock().now()));
        // No "at par" at the end, because C7 is still missing on the device.
        QCOMPARE(state.lastSummary,
                 std::optional<QString>("Sent 2 \u00b7 received 0 \u00b7 updated 0 \u00b7 1 problem(s)"));
        // A run with problems still returns its outcome; the first problem is also put in
        // lastError so that the user sees it.
        QCOMPARE(state.lastError, std::optional<QString>((*ran.value)->problems.front()));
        QVERIFY(state.lastError->contains("M404"));
        // The version goes up by one per completed sync, which is how views of the data learn that
        // they have to reload.
        QCOMPARE(rig.container->read(dataVersionProvider), 1);

        // A clean run clears the error.
        rig.exchange.put("members", Json{{"memberNumber", "M404"}, {"firstName", "Late"}});
        QVERIFY(test::await(rig.controller().run()).ok());
        QCOMPARE(rig.state().lastError, std::nullopt);
        // With the member now on the server, both it and the contribution C7 that waited for it
        // come down: received 2. The device's own records went up in the first run, so sent is 0.
        QCOMPARE(rig.state().lastSummary,
                 std::optional<QString>("Sent 0 \u00b7 received 2 \u00b7 updated 0 \u00b7 at par"));
        QCOMPARE(rig.container->read(dataVersionProvider), 2);
    }

    // The run after a lost answer tells the records the server had stored as sent.
    void aRunThatSettlesALostAnswerCountsItsRecordsAsSent() {
        Rig rig;
        rig.fx.member("M001", "Jane Doe");
        // Puts the member on the server beforehand, so that just the contribution and the fine go
        // up and the count below is 2.
        rig.exchange.put("members", Exchange::record(entity("members"), rig.fx.rows("members").front()));
        rig.fx.contribution("M001", 5, 2500, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        rig.fx.fine("M001", 200, 0, {{"code", "APP-F-1"}});
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;
        // The server stores the upload and then drops the connection, so the device does not learn
        // the keys its records were given.
        rig.exchange.loseImportAnswer(test::FakeExchangeServer::Fault::Drop);
        const auto lost = test::await(rig.controller().run());
        // The controller turns the failure into state: the task itself succeeds, its value is
        // empty, and the reason is in lastError.
        QVERIFY(lost.ok() && !lost.value->has_value());
        QCOMPARE(rig.state().lastError, std::optional<QString>(SyncService::kUploadUnsettled));

        const auto settled = test::await(rig.controller().run());
        QVERIFY(settled.ok() && settled.value->has_value());
        // Still one import after two runs: the second run uploads nothing, yet its summary says
        // "Sent 2" for the records that went up with the first.
        QCOMPARE(rig.server.requestsTo("/v1/exchange/import").size(), 1);
        // Settled on content alone: the summary names each record, a line each.
        const QStringList summary = rig.state().lastSummary.value_or(QString()).split('\n');
        QCOMPARE(summary,
                 QStringList(
                     {"Sent 2 \u00b7 received 0 \u00b7 updated 0 \u00b7 at par",
                      "Taken as the copy of what this device sent before the connection broke: contribution "
                      "C101 (member M001 \u00b7 month 5 \u00b7 KES 2,500 \u00b7 1 Jun 2025). If it was a "
                      "second payment, record it again.",
                      "Taken as the copy of what this device sent before the connection broke: fine F101 "
                      "(member M001 \u00b7 KES 200 \u00b7 1 Mar 2025). If it was a second payment, record it "
                      "again."}));
        // Notices extend the summary; they do not count as problems and so leave no error.
        QCOMPARE(rig.state().lastError, std::nullopt);
    }

    void refusedTokenForgetsTheConnectionAndKeepsTheSummary() {
        Rig rig;
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;
        // A good run first, so that there is a summary which the refused run could wrongly wipe.
        QVERIFY(test::await(rig.controller().run()).ok());
        const std::optional<QString> summary = rig.state().lastSummary;
        QVERIFY(summary.has_value());

        rig.exchange.requireToken("another-token");
        // Exactly the spacing, without which maybeRun() would skip and never meet the refusal.
        rig.fx.clock().advanceMs(300'000);
        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        const AutoSyncState state = rig.state();
        QCOMPARE(state.running, false);
        QCOMPARE(state.lastError, std::optional<QString>(AutoSyncController::kSessionEnded));
        QCOMPARE(state.lastSummary, summary);
        // The refused run counts as a run: its time is recorded although it synced nothing.
        QCOMPARE(state.lastRunAt, std::optional<QDateTime>(rig.fx.clock().now()));
        // The connection has to go from both places, the secure store and the provider; if the
        // stored copy stayed, it would be loaded again later.
        QVERIFY(rig.secure->entries().empty());
        QCOMPARE(rig.container->read(coreConnectionProvider), std::nullopt);
        // Still the 1 from the first run, as the refused one changed no data.
        QCOMPARE(rig.container->read(dataVersionProvider), 1);

        // Without a connection nothing runs until the user resumes syncing.
        const int before = rig.exports();
        const auto again = test::await(rig.controller().run());
        QVERIFY(again.ok());
        QVERIFY(!again.value->has_value());
        QCOMPARE(rig.exports(), before);
    }

    // The refused connection cannot be deleted from the secure store: the failure is reported, and
    // background runs leave that connection alone instead of meeting the 401 every 300 seconds,
    // until the user resumes syncing.
    void failedDisconnectIsReportedAndStopsTheRuns() {
        ErrorReporter::resetForTests();
        // The reporter's settings are global to the process. The guard is declared before the rig,
        // so it runs after the rig is gone, and also when a check returns early.
        const auto reset = qScopeGuard([] { ErrorReporter::resetForTests(); });
        Rig rig;
        Rig::Setup failing;
        // Only removal fails here. Writing and reading must work, or start() could not store the
        // connection and see it loaded.
        failing.secure = std::make_shared<FailingSecureStore>(FailingSecureStore::Remove);
        rig.start(failing);
        if (QTest::currentTestFailed())
            return;
        // Set before the refused run, so that the report of the failed removal goes to this rig's
        // server, where it can be counted.
        ErrorReporter::setServerUrl(rig.server.baseUrl());
        ErrorReporter::setToken(QString("session-token"));

        rig.exchange.requireToken("another-token");
        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        QCOMPARE(rig.state().lastError, std::optional<QString>(AutoSyncController::kSessionEnded));
        QCOMPARE(rig.container->read(coreConnectionProvider),
                 std::optional<CoreConnection>(rig.connection()));
        // The report travels separately from the run, so it may arrive after maybeRun() has ended;
        // hence the polling.
        VORIMO_TRY_COMPARE(rig.server.requestsTo("/v1/logs").size(), 1);
        const Json report = rig.server.requestsTo("/v1/logs").front().json;
        QVERIFY(QString::fromStdString(report.value("action", "")).contains("secure store failure"));
        // The refusal came at the first export, which ended the run after one request. syncs()
        // would show 0 here.
        QCOMPARE(rig.exports(), 1);

        // With 300 seconds gone the spacing no longer holds a run back, so an unchanged request
        // count shows that the refused connection itself is what stops it. The direct run() below
        // is stopped in the same way.
        rig.fx.clock().advanceMs(300'000);
        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        const auto direct = test::await(rig.controller().run());
        QVERIFY(direct.ok());
        QVERIFY(!direct.value->has_value());
        QCOMPARE(rig.exports(), 1);
        QCOMPARE(rig.state().lastError, std::optional<QString>(AutoSyncController::kSessionEnded));

        // The user resumed syncing: the new connection runs.
        rig.exchange.requireToken("fresh-token");
        rig.link("fresh-token");
        rig.container->invalidate(coreConnectionProvider);
        // The provider loads again in the background. While it has no value, value_or() yields an
        // empty connection, whose token does not match, and the polling goes on.
        VORIMO_TRY_COMPARE(rig.container->read(coreConnectionProvider).value_or(CoreConnection{}).token,
                           QString("fresh-token"));
        const auto resumed = test::await(rig.controller().run());
        QVERIFY(resumed.ok());
        QVERIFY(resumed.value->has_value());
        // One request from the refused run plus two from the complete sync. The new token lifts
        // the stop without any time having passed.
        QCOMPARE(rig.exports(), 3);
        QCOMPARE(rig.state().lastError, std::nullopt);
    }

    void refusalOfAReplacedConnectionKeepsTheNewOne() {
        Rig rig;
        // Holds the export request until the test answers it, leaving room to replace the
        // connection in the middle of a run.
        rig.server.defer("GET", "/v1/exchange/export");
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;
        QCoro::Task<std::optional<SyncOutcome>> running = rig.controller().run();
        // Waits until the request made with the old token has reached the server. Linking earlier
        // could let the run start with the new one.
        VORIMO_TRY_COMPARE(rig.server.pendingCount(), 1);

        // The user resumed syncing while the old token's sync was on its way.
        rig.link("fresh-token");
        rig.container->invalidate(coreConnectionProvider);
        VORIMO_TRY_COMPARE(rig.container->read(coreConnectionProvider).value_or(CoreConnection{}).token,
                           QString("fresh-token"));
        // Refuses the request sent with the old token, at a time when the stored connection is
        // already the new one.
        QVERIFY(rig.server.answerPending(test::FakeReply::failure(QString("Unauthenticated."), 401)));

        const auto ran = test::await(std::move(running));
        QVERIFY(ran.ok());
        QVERIFY(!ran.value->has_value());
        QCOMPARE(rig.state().lastError, std::optional<QString>(AutoSyncController::kSessionEnded));
        // The refusal is still told in lastError, but it may remove only the connection it was
        // given for. Removing whatever is stored now would undo the user's new link.
        QCOMPARE(rig.container->read(coreConnectionProvider),
                 std::optional<CoreConnection>(rig.connection("fresh-token")));
        QCOMPARE(rig.secure->entries().size(), std::size_t(1));
    }

    void failuresEndInLastError_data() {
        QTest::addColumn<bool>("dropExport");
        QTest::addColumn<QByteArray>("exportBody");
        QTest::addColumn<QString>("lastError");
        QTest::newRow("offline") << true << QByteArray() << ApiException::kConnectionMessage;
        // Here the data is an object but not in the exchange format, which gives the generic
        // message; in the next row it is not an object at all and has a message of its own.
        QTest::newRow("not an exchange file")
            << false << QByteArray(R"({"success":true,"data":{"format":"other"}})")
            << ApiException::kGenericMessage;
        QTest::newRow("unexpected export") << false << QByteArray(R"({"success":true,"data":"none"})")
                                           << "The server returned an unexpected export.";
    }
    void failuresEndInLastError() {
        QFETCH(bool, dropExport);
        QFETCH(QByteArray, exportBody);
        QFETCH(QString, lastError);
        Rig rig;
        // Takes the place of the fake exchange's own answer on this route, for the whole test.
        rig.server.on("GET", "/v1/exchange/export",
                      dropExport ? test::FakeReply::closeConnection()
                                 : test::FakeReply::bytes(exportBody, "application/json"));
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;

        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        AutoSyncState state = rig.state();
        QCOMPARE(state.running, false);
        QCOMPARE(state.lastError, std::optional<QString>(lastError));
        QCOMPARE(state.lastSummary, std::nullopt);
        QCOMPARE(state.lastRunAt, std::optional<QDateTime>(rig.fx.clock().now()));
        // No data changed, so nothing is told to reload. The connection checked next also stays:
        // unlike a refused token, these failures say nothing against it.
        QCOMPARE(rig.container->read(dataVersionProvider), 0);
        QVERIFY(rig.container->read(coreConnectionProvider).has_value());

        // A failed run counts for the spacing.
        const int before = rig.exports();
        // One second short of the spacing. If only successful runs counted, this call would go to
        // the server again.
        rig.fx.clock().advanceMs(299'000);
        QVERIFY(test::await(rig.controller().maybeRun()).ok());
        QCOMPARE(rig.exports(), before);
    }

    // While an import applies to the group (held up here by another program's write lock) a
    // background run sends nothing and reports nothing; once the import has ended a run syncs.
    void skipsItsRunWhileAnImportApplies() {
        Rig rig;
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;
        // A second connection to the same database file. BEGIN IMMEDIATE takes SQLite's write lock
        // at once, so the import below cannot finish, while reading for the export document still
        // works.
        SQLite::Database other(rig.fx.sqlite().path().toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        const auto file = std::make_shared<const Json>(Exchange::exportDocument(rig.fx.store()));
        // The task starts when it is created, so the import is already under way when run() is
        // called. It is kept in a variable to be awaited later.
        QCoro::Task<ApplyResult> importing =
            BackgroundExchange::apply(rig.fx.storePtr(), file, QDateTime(QDate(2026, 12, 14), QTime(13, 22)));

        const auto skipped = test::await(rig.controller().run());
        QVERIFY(skipped.ok());
        QVERIFY(!skipped.value->has_value());
        QCOMPARE(rig.exports(), 0);
        // The skip is silent: no error and no run time, so it does not use up the spacing either.
        QCOMPARE(rig.state(), AutoSyncState{});

        // The lock must be released before the import is awaited; the import needs it, and the
        // test would otherwise wait for a lock it holds itself.
        other.exec("ROLLBACK");
        test::await(std::move(importing)); // its outcome is not what this test is about
        const auto ran = test::await(rig.controller().run());
        QVERIFY(ran.ok());
        QVERIFY(ran.value->has_value());
        QCOMPARE(rig.syncs(), 1);
    }

    void aSecondRunWhileOneRunsReturnsNoneAtOnce() {
        Rig rig;
        rig.server.defer("GET", "/v1/exchange/export");
        rig.start(Rig::Setup{});
        if (QTest::currentTestFailed())
            return;
        QCoro::Task<std::optional<SyncOutcome>> first = rig.controller().run();
        // Makes sure the first run is truly in the middle of its sync before the second is tried.
        VORIMO_TRY_COMPARE(rig.server.pendingCount(), 1);
        QCOMPARE(rig.state().running, true);

        // Completes although the first run's export is still unanswered, which shows that the
        // second call does not queue behind it. The running flag still belongs to the first run
        // and must stay set.
        const auto second = test::await(rig.controller().run());
        QVERIFY(second.ok());
        QVERIFY(!second.value->has_value());
        QCOMPARE(rig.state().running, true);

        QVERIFY(rig.server.answerPending(test::FakeReply::success(rig.exchange.document())));
        // The first answer lets the sync go on to its second export, which is held back too and
        // needs an answer of its own.
        VORIMO_TRY_COMPARE(rig.server.pendingCount(), 1);
        QVERIFY(rig.server.answerPending(test::FakeReply::success(rig.exchange.document())));
        const auto done = test::await(std::move(first));
        QVERIFY(done.ok());
        QVERIFY(done.value->has_value());
        QCOMPARE(rig.state().running, false);
        // Two requests in all are those of the first run; the rejected call added none.
        QCOMPARE(rig.exports(), 2);
    }
};

// Runs the tests under a QCoreApplication, which gives the network and the awaited tasks an event
// loop without needing a display.
QTEST_GUILESS_MAIN(TestAutoSyncController)
#include "TestAutoSyncController.moc"
