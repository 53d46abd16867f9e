/*
 * Presses the buttons of the recon screen against a fake exchange server, then checks what the
 * person is told, which requests went out and whether the data version moved. Apart from the route
 * test, a test builds a ReconWorld, opens it, waits for the connection where it needs one,
 * presses, and waits for a toast or for idle() before it reads the screen. Requests held with
 * defer() stop a run half way so that its busy state can be read, and answerPending() lets it go
 * on. Time comes from the world's own clock, so dates can be compared as fixed text.
 */
#include "ReconWorld.h"

#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/RouterWorld.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TopBar.h"
#include "ui/recon/DeviceSummaryProvider.h"

#include "session/settings/AppSettingsController.h"
#include "session/sync/AutoSyncController.h"
#include "session/sync/SyncService.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/kit/BusyBar.h"
#include "ui/kit/Button.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextLabel.h"
#include "ui/recon/DeviceCard.h"
#include "ui/recon/ExchangeCard.h"
#include "ui/recon/NoticePill.h"
#include "ui/recon/OutcomeCard.h"
#include "ui/recon/ReportSectionCard.h"
#include "ui/recon/ReportView.h"
#include "ui/recon/ServerCard.h"
#include "ui/views/SectionHeader.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The press lands in the middle of the widget, in the widget's own coordinates. A disabled widget
// is sent the press too but does not act on it, which the tests of held actions rely on.
void reconScreenClick(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The members shared with the exchange, and one saving of this device's own to send.
void reconScreenOneSavingToSend(ReconWorld& world) {
    shareMembers(world.group, *world.exchange);
    // Made only in the group, after the members were shared, so the exchange knows M002 but not
    // this saving. That leaves a sync exactly one record to upload.
    world.group.contribution("M002", 4, 1000, QDate(2026, 4, 1), {{"code", "APP-C-2"}});
}

// A sync from the server card whose upload's answer is lost to `fault`.
void reconScreenSyncLosingTheAnswer(ReconWorld& world, FakeExchangeServer::Fault fault) {
    // The fault is set before the press, so that it is in place whenever the upload comes. Nothing
    // is awaited here: the caller waits for the toast and for idle().
    world.exchange->loseImportAnswer(fault);
    reconScreenClick(world.screen->serverCard()->syncButton());
}

// Every action button of the screen, and whether each is enabled.
QList<bool> actionsEnabled(const ReconScreen& screen) {
    // The expected lists depend on this order: check, sync, export, import. A button busy with its
    // own work still counts as enabled, so {true, false, false, false} is what a running check
    // gives.
    return {screen.serverCard()->checkButton()->isEnabled(), screen.serverCard()->syncButton()->isEnabled(),
            screen.exchangeCard()->exportButton()->isEnabled(),
            screen.exchangeCard()->importButton()->isEnabled()};
}
const QList<bool> kAllEnabled{true, true, true, true};
const QList<bool> kNoneEnabled{false, false, false, false};

} // namespace

class TestReconScreen : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once, before the first test function, so the views are prepared for all of
    // them.
    void initTestCase() { prepareViews(); }

    // Goes through the whole router and a demo sign-in instead of a ReconWorld, since the route,
    // the back button and the end of the summary provider are what is checked.
    void theRouteOpensTheScreen() {
        RouterWorld w(false);
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        VORIMO_TRY_COMPARE(w.router->location(), QString("/home"));
        w.router->push("/recon");
        VORIMO_TRY_VERIFY(w.page<ReconScreen>());
        ReconScreen* screen = w.page<ReconScreen>();
        QCOMPARE(screen->topBar()->title(), QString("App recon & sync"));
        // The chips may come later than the page itself, so they are waited for and not read at
        // once.
        VORIMO_TRY_VERIFY(!screen->deviceCard()->chips().isEmpty());
        QTest::mouseClick(screen->topBar()->backButton(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(w.router->location(), QString("/home"));
        // The summary goes with the screen (its count is kept only for an unchanged store).
        VORIMO_TRY_VERIFY(!w.container().exists(deviceSummaryProvider));
    }

    // A kind without records keeps its chip and shows 0, and the order of the ten chips is
    // compared along with their texts. With nothing pending there is no pill at all, not a pill
    // saying 0.
    void deviceCardOfAnEmptyGroup() {
        ReconWorldOptions options;
        options.basic = false;
        ReconWorld world(options);
        QVERIFY(world.open());
        const DeviceCard& card = *world.screen->deviceCard();
        QStringList chips;
        for (const Chip* chip : card.chips())
            chips << chip->label();
        QCOMPARE(chips, QStringList({"Members 0", "Savings 0", "Loans 0", "Repayments 0",
                                     "Merry-go-round payouts 0", "Fines 0", "Expenses 0",
                                     "Loan applications 0", "Welfare claims 0", "Meetings 0"}));
        QVERIFY(!card.pendingPill());
        QVERIFY(world.h().find("This device \u00b7 fixture.chama"));
        QVERIFY(world.h().find("SQLite database \u00b7 never synced"));
    }

    // Follows one record from pending to sent: the pill counts it before the sync, one upload
    // carries it, and afterwards the pill is gone and the card shows the time of the sync.
    void pendingRecordsLeaveWithTheSync() {
        ReconWorldOptions options;
        // Keys made on the device are found in any case.
        options.setUp = [](GroupFixture& g) {
            g.contribution("M002", 3, 1000, QDate(2026, 3, 1), {{"code", "app-c-1"}});
        };
        ReconWorld world(options);
        shareMembers(world.group, *world.exchange);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        QVERIFY(world.screen->deviceCard()->pendingPill());
        QCOMPARE(world.screen->deviceCard()->pendingPill()->text(),
                 QString("1 record(s) made on this device are not on the server yet"));

        // The number of toasts so far is taken before the press, so that the wait is for a toast
        // of this sync and not for an earlier one.
        const qsizetype before = world.h().toastLog().size();
        reconScreenClick(world.screen->serverCard()->syncButton());
        QVERIFY(world.toasted(before));
        QVERIFY(world.idle());
        // The device card may catch up a little after the sync has ended, so the pill's going and
        // the new sync line are both waited for.
        VORIMO_TRY_VERIFY(!world.screen->deviceCard()->pendingPill());
        QVERIFY(!world.lastToastIsError());
        QCOMPARE(world.uploads(), 1);
        // The expected line is built with the card's own detailLine(), so this checks the time and
        // the database name, not the wording around them.
        VORIMO_TRY_VERIFY(world.h().find(
            DeviceCard::detailLine(DeviceSummary{{}, 0, 0, "2026-12-14T13:22:00", {}, "SQLite database"})));
        QVERIFY(world.screen->outcomeCard());
        QCOMPARE(world.screen->reportTitle(), QString("After the sync"));
    }

    // The rows cover no connection, an account that can import and one that can only receive.
    // Without a connection the paused line is expected, so canImport says nothing in that row.
    void serverCardFollowsTheConnection_data() {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("canImport");
        QTest::addColumn<QString>("line");
        QTest::newRow("no connection") << false << true << ServerCard::kPaused;
        QTest::newRow("can import") << true << true << "treasurer@fixture.chama \u00b7 can send and receive";
        QTest::newRow("receive only")
            << true << false << "treasurer@fixture.chama \u00b7 receive only (not the treasurer)";
    }
    void serverCardFollowsTheConnection() {
        QFETCH(bool, linked);
        QFETCH(bool, canImport);
        QFETCH(QString, line);
        ReconWorldOptions options;
        options.linked = linked;
        options.canImport = canImport;
        ReconWorld world(options);
        QVERIFY(world.open());
        // Only a linked world has a connection to wait for.
        if (linked)
            QVERIFY(world.connected());
        ServerCard& card = *world.screen->serverCard();
        VORIMO_TRY_COMPARE(card.connectionLabel()->text(), line);
        // The resume button and the pair of check and sync take turns: with a connection only the
        // pair shows, without one only resume does.
        QCOMPARE(card.resumeButton()->isVisible(), !linked);
        QCOMPARE(card.checkButton()->isVisible(), linked);
        QCOMPARE(card.syncButton()->isVisible(), linked);
    }

    void checkShowsItsProgressAndDisablesTheActions() {
        ReconWorld world;
        QVERIFY(world.open());
        QVERIFY(world.connected());
        // Holding the export back keeps the check at its single request, so the busy state lasts
        // until the test answers it. This has to be set before the press, or the request could be
        // answered at once.
        world.server().defer("GET", "/v1/exchange/export");
        ServerCard& card = *world.screen->serverCard();
        QCOMPARE(actionsEnabled(*world.screen), kAllEnabled);
        reconScreenClick(card.checkButton());
        VORIMO_TRY_COMPARE(world.server().pendingCount(), 1);
        QVERIFY(world.screen->isBusy());
        QVERIFY(card.progressBar()->isVisible());
        QVERIFY(card.progressLabel()->isVisible());
        QCOMPARE(card.progressLabel()->text(), QString("Comparing with the server"));
        // The pressed "Check" shows its work busy (it keeps the focus); the others wait disabled.
        QVERIFY(card.checkButton()->isBusy());
        QCOMPARE(actionsEnabled(*world.screen), (QList<bool>{true, false, false, false}));
        // The switch changes a setting and is not one of the actions, so a running check must not
        // lock it.
        QVERIFY(card.autoSyncSwitch()->isEnabled());
        // A second press while busy starts nothing: the program still has the one request out.
        reconScreenClick(card.checkButton());
        // These calls go round the buttons, so it is the screen's own guard that has to refuse
        // them, not just a disabled button. An import let through would show as a request to the
        // file picker.
        world.screen->startCheck();
        world.screen->startImport();
        // Gives work that was started by mistake the time to show itself before the requests are
        // counted.
        ScreenHarness::settle();
        QCOMPARE(requestsInFlight(), 1);
        QCOMPARE(world.picker->requests().size(), 0);

        QVERIFY(world.server().answerPending(FakeReply::success(world.exchange->document())));
        QVERIFY(world.idle());
        // Counted once nothing is out: a second check would be in the log (or still held).
        QVERIFY(networkQuiet());
        QCOMPARE(world.exports(), 1);
        QVERIFY(!card.progressBar()->isVisible());
        QVERIFY(!card.progressLabel()->isVisible());
        QCOMPARE(actionsEnabled(*world.screen), kAllEnabled);
        QCOMPARE(world.screen->reportTitle(), QString("This device and the server"));
        QVERIFY(world.screen->reportView());
        QCOMPARE(world.screen->reportHeader()->subtitleLabel()->text(),
                 QString("Checked 14 Dec 2026, 13:22"));
        // A check only compares. It raises no toast when it succeeds, and the data version stays
        // 0, while a sync moves it to 1 (see syncToasts).
        QCOMPARE(world.h().toastLog().size(), 0);
        QCOMPARE(world.dataVersion(), 0);
    }

    // Two ways for an export to fail: a 200 answer that claims success but carries no data, and a
    // plain server error whose status is named in the message. Both must end in an error toast.
    void failedCheckKeepsTheLastReport_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("export without data")
            << 200 << QByteArray(R"({"success": true})") << SyncService::kUnexpectedExport;
        QTest::newRow("server error") << 500 << QByteArray(R"({"success": false})")
                                      << "The server ran into a problem (500). Please try again shortly.";
    }
    void failedCheckKeepsTheLastReport() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ReconWorld world;
        QVERIFY(world.open());
        QVERIFY(world.connected());
        reconScreenClick(world.screen->serverCard()->checkButton());
        QVERIFY(world.idle());
        QVERIFY(world.screen->report());
        const QDateTime checked = world.screen->report()->checkedAt;
        // Moves the clock a minute on from the good check. If the failed check replaced the
        // report, or only stamped it anew, checkedAt would be 60 seconds later and the comparison
        // below would fail.
        world.clock->advanceMs(60'000);

        FakeReply reply = FakeReply::text(body, status);
        // Cleared first and then set, so that JSON is the only content type the reply has. The
        // other way round the new header would be lost as well.
        reply.headers.clear();
        reply.withHeader("Content-Type", "application/json");
        world.server().on("GET", "/v1/exchange/export", reply);
        reconScreenClick(world.screen->serverCard()->checkButton());
        // Counting from 0 is right here although a check ran before, because a check that succeeds
        // shows no toast.
        QVERIFY(world.toasted(0));
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), message);
        QVERIFY(world.lastToastIsError());
        QCOMPARE(world.screen->report()->checkedAt, checked);
        QCOMPARE(world.screen->reportTitle(), QString("This device and the server"));
    }

    // Whether a toast is an error depends on the problems alone: a receive-only account leaves its
    // record unsent, so the two sides are not at par, yet that toast is no error.
    void syncToasts_data() {
        QTest::addColumn<bool>("canImport");
        QTest::addColumn<int>("serverErrors");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("error");
        QTest::newRow("at par") << true << 0 << "Synced - at par with the server." << false;
        QTest::newRow("not at par") << false << 0 << "Synced - see the recon below." << false;
        QTest::newRow("three problems") << true << 3 << "Synced with 3 problem(s)." << true;
    }
    void syncToasts() {
        QFETCH(bool, canImport);
        QFETCH(int, serverErrors);
        QFETCH(QString, toast);
        QFETCH(bool, error);
        ReconWorldOptions options;
        options.canImport = canImport;
        // One record made on the device, for the upload (or for what is left unsent).
        options.setUp = [](GroupFixture& g) {
            g.contribution("M002", 3, 1000, QDate(2026, 3, 1), {{"code", "APP-C-9"}});
        };
        ReconWorld world(options);
        shareMembers(world.group, *world.exchange);
        // Adds refusals to the import answer before anything is sent. With serverErrors at 3 they
        // are "refused 0" to "refused 2", which gives "Synced with 3 problem(s)." and three
        // bullets on the outcome card.
        if (serverErrors > 0)
            world.exchange->editImportAnswers([serverErrors](Json& data) {
                for (int i = 0; i < serverErrors; ++i)
                    data["errors"].push_back("refused " + std::to_string(i));
            });
        QVERIFY(world.open());
        QVERIFY(world.connected());
        reconScreenClick(world.screen->serverCard()->syncButton());
        QVERIFY(world.toasted(0));
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), toast);
        QCOMPARE(world.lastToastIsError(), error);
        // The version goes from 0 to 1 in all three rows, so a sync with problems or unsent
        // records makes readers of the data look again just as a full one does.
        QCOMPARE(world.dataVersion(), 1);
        QVERIFY(world.screen->outcomeCard());
        QCOMPARE(world.screen->outcomeCard()->bullets().size(), serverErrors);
    }

    // An upload whose answer was lost is told as such; the check that follows shows each of its
    // records once, beside the server's copy of it, not as only here and only there.
    void lostUploadIsToldAndCheckedOnce() {
        ReconWorld world;
        reconScreenOneSavingToSend(world);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        reconScreenSyncLosingTheAnswer(world, FakeExchangeServer::Fault::BadGateway);
        QVERIFY(world.toasted(0));
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), SyncService::kUploadUnsettled);
        QVERIFY(world.lastToastIsError());
        QVERIFY(screenshotsWritten(world.h().screenshots("recon-upload-unsettled")));

        // The failed sync has left its toast, so the count is taken anew; the check after it must
        // add none.
        const qsizetype toasts = world.h().toastLog().size();
        reconScreenClick(world.screen->serverCard()->checkButton());
        QVERIFY(world.idle());
        QVERIFY(world.screen->report());
        QCOMPARE(world.screen->reportTitle(), QString("This device and the server"));
        // If the two copies were not paired, the one saving would count 1 on each side and the
        // report would not be at par.
        QCOMPARE(world.screen->report()->onlyOnPhone(), 0);
        QCOMPARE(world.screen->report()->onlyOnServer(), 0);
        QVERIFY(world.screen->report()->atPar());
        QCOMPARE(world.h().toastLog().size(), toasts);
    }

    // What a sync settled on content alone is told with its outcome, a reading stop a record, and
    // stays on the screen until a later sync, through a check that clears the outcome.
    void whatASyncSettledOnContentStaysUntilALaterSync() {
        ReconWorld world;
        reconScreenOneSavingToSend(world);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        // The saving reaches the server, but the device never learns the code it was given there.
        reconScreenSyncLosingTheAnswer(world, FakeExchangeServer::Fault::Drop);
        QVERIFY(world.toasted(0));
        QVERIFY(world.idle());

        // The second sync finds the saving on the server as C101 and takes it for the copy of the
        // local APP-C-2. That one record gives one notice, hence one stop.
        reconScreenClick(world.screen->serverCard()->syncButton());
        VORIMO_TRY_VERIFY(world.screen->outcomeCard());
        QVERIFY(world.idle());
        const QList<ReadingStop*> stops = world.screen->outcomeCard()->noticeStops();
        QCOMPARE(stops.size(), 1);
        const QString notice = stops.front()->reading();
        // Member, month and amount are those of the saving made by reconScreenOneSavingToSend.
        // Only the start is compared, so the words after the amount are free to change without
        // breaking this test.
        QVERIFY2(notice.startsWith("Taken as the copy of what this device sent before the connection broke: "
                                   "contribution C101 (member M002 \u00b7 month 4 \u00b7 KES 1,000"),
                 qPrintable(notice));
        // Reached with Tab but not by clicking, so the keyboard can read the notice while a press
        // on the text takes no focus.
        QCOMPARE(stops.front()->focusPolicy(), Qt::TabFocus);

        reconScreenClick(world.screen->serverCard()->checkButton());
        QVERIFY(world.idle());
        VORIMO_TRY_VERIFY(!world.screen->outcomeCard());
        // The outcome card is gone by now, so the same text must be standing elsewhere on the
        // screen.
        VORIMO_TRY_VERIFY(world.h().find(notice));
        QVERIFY(screenshotsWritten(world.h().screenshots("recon-notices-kept")));

        // A later sync that settled nothing on content has nothing to tell.
        reconScreenClick(world.screen->serverCard()->syncButton());
        VORIMO_TRY_VERIFY(world.screen->outcomeCard());
        QVERIFY(world.idle());
        QVERIFY(!world.h().find(notice));
        QVERIFY(world.screen->outcomeCard()->noticeStops().isEmpty());
    }

    // Records that went up with an upload whose answer was lost are told apart from those not sent
    // yet, from the moment the sync has failed.
    void theDeviceCardTellsRecordsInDoubtApart() {
        ReconWorld world;
        reconScreenOneSavingToSend(world);
        // A second saving beside the helper's APP-C-2. Both go up with the upload whose answer is
        // lost, hence "2 record(s)" in the pill below and nothing left as pending.
        world.group.contribution("M002", 5, 1000, QDate(2026, 5, 1), {{"code", "APP-C-3"}});
        QVERIFY(world.open());
        QVERIFY(world.connected());
        reconScreenSyncLosingTheAnswer(world, FakeExchangeServer::Fault::Drop);
        QVERIFY(world.toasted(0));
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), SyncService::kUploadUnsettled);
        VORIMO_TRY_VERIFY(world.screen->deviceCard()->inDoubtPill());
        QCOMPARE(world.screen->deviceCard()->inDoubtPill()->text(),
                 QString("2 record(s) sent, not yet confirmed by the server"));
        QVERIFY(!world.screen->deviceCard()->pendingPill());

        // A record made since is not sent yet.
        world.group.contribution("M002", 6, 1000, QDate(2026, 6, 1), {{"code", "APP-C-4"}});
        // The saving was written straight into the group, past the screen. Bumping the data
        // version is what makes the device card count again.
        world.container().notifier(dataVersionProvider).bump();
        VORIMO_TRY_VERIFY(world.screen->deviceCard()->pendingPill());
        QCOMPARE(world.screen->deviceCard()->pendingPill()->text(),
                 QString("1 record(s) made on this device are not on the server yet"));
        QVERIFY(world.screen->deviceCard()->inDoubtPill());
        QVERIFY(screenshotsWritten(world.h().screenshots("recon-in-doubt")));

        // The next sync finds them stored: told as sent, and no pill is left.
        reconScreenClick(world.screen->serverCard()->syncButton());
        VORIMO_TRY_VERIFY(world.screen->outcomeCard());
        QVERIFY(world.idle());
        VORIMO_TRY_VERIFY(!world.screen->deviceCard()->inDoubtPill());
        QVERIFY(!world.screen->deviceCard()->pendingPill());
        // The outcome card may stand before its summary is written: wait for the words.
        VORIMO_TRY_VERIFY(world.h().find(
            QString::fromUtf8("Sent 3 \u00b7 received 0 \u00b7 updated 0 \u00b7 3 new code(s)")));
    }

    // Pressed by key, "Check" keeps the focus while its work runs: busy, not disabled (which
    // would hand the focus on); a second press starts nothing, and after it the button is idle
    // and enabled with the focus still on it.
    void aKeyPressedActionKeepsTheFocusWhileItRuns() {
        ReconWorld world;
        QVERIFY(world.open());
        QVERIFY(world.connected());
        world.server().defer("GET", "/v1/exchange/export");
        ServerCard& card = *world.screen->serverCard();
        Button* pressed = card.checkButton();
        Button* other = card.syncButton();
        pressed->setFocus(Qt::TabFocusReason);
        // The key goes to whatever holds the focus, not to the button by name, so the press counts
        // only if the focus really is on "Check".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        VORIMO_TRY_COMPARE(world.server().pendingCount(), 1);
        QVERIFY(world.screen->isBusy());
        QCOMPARE(QApplication::focusWidget(), pressed);
        QVERIFY(pressed->isEnabled() && pressed->isBusy());
        QVERIFY(!other->isEnabled() && !other->isBusy());
        // Had the focus moved on, this key would press another button. A second request would then
        // show in the count.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ScreenHarness::settle();
        QCOMPARE(world.server().pendingCount(), 1);
        QVERIFY(world.server().answerPending(FakeReply::success(world.exchange->document())));
        QVERIFY(world.idle());
        // The focus could still be moved by events that come after the work has ended, so these
        // are let through before it is read.
        ScreenHarness::settle();
        QCOMPARE(QApplication::focusWidget(), pressed);
        QVERIFY(pressed->isEnabled() && !pressed->isBusy());
        QCOMPARE(actionsEnabled(*world.screen), kAllEnabled);
    }

    void backgroundSyncHoldsTheActions() {
        ReconWorld world;
        reconScreenOneSavingToSend(world);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        world.server().defer("GET", "/v1/exchange/export");
        // Not awaited, because the run stops at the held export and can only go on once the test
        // answers it further down.
        startDetached(world.container().notifier(autoSyncProvider).run());
        VORIMO_TRY_COMPARE(world.server().pendingCount(), 1);
        ServerCard& card = *world.screen->serverCard();
        QVERIFY(card.backgroundLabel()->isVisible());
        QCOMPARE(card.backgroundLabel()->text(), ServerCard::kBackgroundRunning);
        // All four are disabled, unlike in a check pressed on the screen: no button was pressed
        // here, so none of them stands busy and enabled.
        QCOMPARE(actionsEnabled(*world.screen), kNoneEnabled);
        QVERIFY(card.autoSyncSwitch()->isEnabled());
        reconScreenClick(card.syncButton());
        reconScreenClick(card.checkButton());
        reconScreenClick(world.screen->exchangeCard()->exportButton());
        ScreenHarness::settle();
        // isBusy() speaks of the screen's own work. A background run holds the actions without
        // setting it.
        QVERIFY(!world.screen->isBusy());
        // None of the presses started anything beside the background run's one request.
        QCOMPARE(requestsInFlight(), 1);
        QCOMPARE(world.server().pendingCount(), 1);

        // The background run goes on: its first export, its upload, its second export.
        QVERIFY(world.server().answerPending(FakeReply::success(world.exchange->document())));
        // Only the export is held, so the upload passes by itself and the next held request is the
        // second export.
        VORIMO_TRY_COMPARE(world.server().pendingCount(), 1);
        // The document is taken afresh for this answer, since the upload came between the two
        // exports.
        QVERIFY(world.server().answerPending(FakeReply::success(world.exchange->document())));
        VORIMO_TRY_VERIFY(!world.container().read(autoSyncProvider).running);
        QCOMPARE(world.uploads(), 1);
        // The export button was pressed during the run as well; an export let through or queued
        // would have opened a share.
        QCOMPARE(world.sharer->shares().size(), 0);
        VORIMO_TRY_COMPARE(actionsEnabled(*world.screen), kAllEnabled);
        QVERIFY(card.backgroundLabel()->text().startsWith("Last background sync 14 Dec 2026, 13:22: Sent 1"));
    }

    // A sync belongs to the session and not to the screen that started it: once the screen is gone
    // it must still finish, store its time and bump the data version, so that other readers see
    // what came in.
    void closingMidSyncStillBumpsTheData() {
        ReconWorld world;
        shareMembers(world.group, *world.exchange);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        world.server().defer("GET", "/v1/exchange/export");
        reconScreenClick(world.screen->serverCard()->syncButton());
        VORIMO_TRY_COMPARE(world.server().pendingCount(), 1);
        // Deleted while the first export is still out, the moment at which a callback into the
        // screen would do harm. world.screen must not be used after this line.
        delete world.screen;
        QVERIFY(world.server().answerPending(FakeReply::success(world.exchange->document())));
        VORIMO_TRY_COMPARE(world.server().pendingCount(), 1);
        QVERIFY(world.server().answerPending(FakeReply::success(world.exchange->document())));
        VORIMO_TRY_COMPARE(world.dataVersion(), 1);
        QVERIFY(world.group.store().meta("last_sync_at").has_value());
        // The toast of a finished sync comes from the screen, so with the screen gone none is
        // expected.
        QCOMPARE(world.h().toastLog().size(), 0);
    }

    // One press of the switch in each row. nowStored is the setting expected afterwards, and syncs
    // the number of runs the press starts: turning it on runs one sync, except shortly after
    // another run or when the setting could not be written.
    void autoSyncSwitch_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("ranLately");
        QTest::addColumn<bool>("failWrites");
        QTest::addColumn<bool>("nowStored");
        QTest::addColumn<int>("syncs");
        QTest::newRow("off") << true << false << false << false << 0;
        QTest::newRow("on") << false << false << false << true << 1;
        QTest::newRow("on within 300 s of a run") << false << true << false << true << 0;
        QTest::newRow("a failed write") << false << false << true << false << 0;
    }
    void autoSyncSwitch() {
        QFETCH(bool, stored);
        QFETCH(bool, ranLately);
        QFETCH(bool, failWrites);
        QFETCH(bool, nowStored);
        QFETCH(int, syncs);
        ReconWorldOptions options;
        options.autoSync = stored;
        ReconWorld world(options);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        if (ranLately) {
            // A full run is awaited first to set the time of the last one. The clock then stands
            // at 299 s, one short of the 300 s after which turning the switch on would sync again.
            QVERIFY(await(world.container().notifier(autoSyncProvider).run()).ok());
            world.clock->advanceMs(299'000);
            // Drops the earlier run's two exports from the log, so that exports() counts only what
            // the press causes.
            world.server().clearLog();
        }
        Switch* toggle = world.screen->serverCard()->autoSyncSwitch();
        QCOMPARE(toggle->isChecked(), stored);
        // Set after the world is open, so that it is the switch's own write that fails.
        world.h().world().prefs->setFailWrites(failWrites);
        AccessibleEventLog log;
        reconScreenClick(toggle);
        // With a failed write the setting is the same before and after, so the waits below would
        // be met at once, before the write had even been tried. The toast shows that it has
        // failed.
        if (failWrites) {
            QVERIFY(world.toasted(0));
            QVERIFY(world.lastToastIsError());
        }
        VORIMO_TRY_COMPARE(world.container().read(appSettingsProvider).autoSync, nowStored);
        VORIMO_TRY_COMPARE(toggle->isChecked(), nowStored);
        // A sync makes two exports, one before and one after its upload, so one run means 2. With
        // 0 expected this wait ends at once, which is why the count is compared again once no run
        // is going.
        VORIMO_TRY_COMPARE(world.exports(), syncs * 2);
        VORIMO_TRY_VERIFY(!world.container().read(autoSyncProvider).running);
        QCOMPARE(world.exports(), syncs * 2);
        // A screen reader hears one change of the switch per toggle (none when nothing changed),
        // never a flip, a flip back and the stored value.
        int checkedChanges = 0;
        for (const AccessibleEventRecord& e : log.ofType(QAccessible::StateChanged))
            checkedChanges += e.object == toggle && e.changed.checked ? 1 : 0;
        QCOMPARE(checkedChanges, stored != nowStored ? 1 : 0);
    }

    // Takes pictures of the screen at three points, after a check, with the report open and after
    // a sync, and makes sure that the parts to be seen are there.
    void screenshots() {
        ReconWorldOptions options;
        options.setUp = [](GroupFixture& g) {
            g.contribution("M002", 5, 1000, QDate(2026, 5, 1), {{"code", "APP-C-3"}});
        };
        ReconWorld world(options);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        reconScreenClick(world.screen->serverCard()->checkButton());
        QVERIFY(world.idle());
        QVERIFY(screenshotsWritten(world.h().screenshots("recon-top")));
        // Section 1 is opened by its index just below, so there must be at least two.
        QVERIFY(world.screen->reportView()->sections().size() > 1);
        // The report below, with one section open.
        world.screen->reportView()->sections().at(1)->setExpanded(true);
        auto* scroll = world.screen->findChild<QScrollArea*>();
        QVERIFY(scroll);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(screenshotsWritten(world.h().screenshots("recon-report")));
        QVERIFY(world.screen->reportView()->sections().at(1)->isExpanded());
        // The outcome of a sync above its comparison.
        reconScreenClick(world.screen->serverCard()->syncButton());
        QVERIFY(world.toasted(0));
        QVERIFY(world.idle());
        QVERIFY(world.screen->outcomeCard());
        // Lets the new outcome card take its place in the layout first; scrolling to it earlier
        // would aim at an old position.
        ScreenHarness::settle();
        scroll->ensureWidgetVisible(world.screen->outcomeCard(), 0, 200);
        QVERIFY(screenshotsWritten(world.h().screenshots("recon-outcome")));
        QVERIFY(world.screen->outcomeCard()->isVisible());
    }
};

// The Q_OBJECT class stands in a source file and not in a header, so the .moc include after it is
// needed for its slots to be found and run.
QTEST_MAIN(TestReconScreen)
#include "TestReconScreen.moc"
