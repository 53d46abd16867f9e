/*
 * Drives the sheet that resumes an ended sync session, from typed password to recorded requests,
 * against a fake server. Most tests build an `Unlinked` world, open the sheet from the server
 * card's resume button and submit by Return or by click. They then read the outcome in three
 * places: the sheet itself, the server's request log and the world's toasts, overlays and
 * connection. Where the moment between request and reply matters, the sign-in route is deferred so
 * the test answers it by hand. One test builds its own harness instead, with a secure store that
 * throws, to follow an exception as far as the error reporter.
 */
#include "ReconWorld.h"

#include "session/reporting/DetachedTask.h"
#include "session/reporting/ErrorReporter.h"
#include "session/secrets/SecureStoreProvider.h"
#include "session/sync/AutoSyncController.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/session/ServerSignIn.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/recon/ResumeSheet.h"
#include "ui/recon/ServerCard.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QLineEdit>
#include <QTest>

#include <map>
#include <stdexcept>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Spaces at both ends and in the middle: the sign-in body is compared with this exact text, so
// trimming anywhere between field and request fails the test.
const QString kTyped = QStringLiteral("  New pass 1 ");

// A group with no connection on the device, its screen open; the server signs the treasurer in.
struct Unlinked {
    // A constructor has no result to return, so the outcome of opening the screen is kept in `ok`,
    // which each test checks before it touches `world->screen`.
    Unlinked() {
        ReconWorldOptions options;
        options.linked = false;
        world = std::make_unique<ReconWorld>(options);
        acceptSignIns(world->server(), QStringLiteral("treasurer@fixture.chama"), true,
                      QStringLiteral("tok-new"));
        ok = world->open();
    }
    // Returns null when no overlay appears in time and also when the overlay's content is some
    // other widget, because qobject_cast then yields null. Callers verify the pointer before use.
    ResumeSheet* openSheet() {
        QTest::mouseClick(world->screen->serverCard()->resumeButton(), Qt::LeftButton);
        if (!waitUntil([this] { return world->h().topOverlay() != nullptr; }))
            return nullptr;
        ScreenHarness::settle();
        return qobject_cast<ResumeSheet*>(world->h().topOverlay()->content());
    }
    int logins() const { return int(world->server().requestsTo("/v1/auth/login").size()); }

    std::unique_ptr<ReconWorld> world;
    bool ok = false;
};

// A secure store whose write of a core connection is a programming error; the rest it keeps in
// memory (handing out copies).
class CoreWriteBug final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        std::optional<QString> value;
        if (const auto it = m_entries.find(key); it != m_entries.end())
            value = it->second;
        co_return value;
    }
    // As this is a coroutine, the exception is stored in the task and rethrown where the task is
    // awaited, not at the call. Keys with another prefix are stored normally, a second write
    // replacing the first.
    QCoro::Task<> write(QString key, QString value) override {
        if (key.startsWith(QStringLiteral("lumeko_core_")))
            throw std::logic_error("core connection written twice");
        m_entries.insert_or_assign(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        m_entries.erase(key);
        co_return;
    }

private:
    std::map<QString, QString> m_entries;
};

} // namespace

class TestResumeSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    void enterResumesAndSyncsInTheBackground() {
        Unlinked u;
        QVERIFY(u.ok);
        ResumeSheet* sheet = u.openSheet();
        QVERIFY(sheet);
        QCOMPARE(
            sheet->frame()->subtitleLabel()->text(),
            QString("Your sync session with the Vorimo server has ended. Enter the password of treasurer to "
                    "continue."));
        QCOMPARE(QApplication::focusWidget(), sheet->passwordField()->editor());
        QCOMPARE(sheet->passwordField()->editor()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(sheet->passwordField()->editor(), kTyped);
        QTest::keyClick(sheet->passwordField()->editor(), Qt::Key_Return);

        QVERIFY(u.world->toasted(0));
        QCOMPARE(u.world->lastToast(), QString("Syncing resumed."));
        QVERIFY(u.world->h().overlays().isEmpty());
        QCOMPARE(u.logins(), 1);
        const Json body = u.world->server().requestsTo("/v1/auth/login").first().json;
        // The empty default turns a missing field into a failed comparison that prints both
        // values, instead of a JSON exception.
        QCOMPARE(QString::fromStdString(body.value("password", "")), kTyped);
        QCOMPARE(QString::fromStdString(body.value("email", "")), QString("treasurer@fixture.chama"));
        // The connection reaches the card by itself, and a background run starts.
        VORIMO_TRY_VERIFY(u.world->screen->serverCard()->checkButton()->isVisible());
        // Wait for an export first: `running` is also false before the run begins, so checking the
        // next line alone could pass too early.
        VORIMO_TRY_VERIFY(u.world->exports() >= 1);
        VORIMO_TRY_VERIFY(!u.world->container().read(autoSyncProvider).running);
        QVERIFY(u.world->container().read(autoSyncProvider).lastRunAt.has_value());
    }

    void busyResumeSignsInOnce() {
        Unlinked u;
        QVERIFY(u.ok);
        // Holding the reply keeps the sheet busy for as long as the test needs; an immediate
        // answer would leave no moment to submit again.
        u.world->server().defer("POST", "/v1/auth/login");
        ResumeSheet* sheet = u.openSheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->passwordField()->editor(), "pw");
        QTest::keyClick(sheet->passwordField()->editor(), Qt::Key_Return);
        VORIMO_TRY_COMPARE(u.world->server().pendingCount(), 1);
        QVERIFY(sheet->isBusy());
        QVERIFY(sheet->resumeButton()->isBusy());
        // Both ways to submit are tried while the first request is held. Settling afterwards gives
        // a wrongly started second request time to show up in the count.
        QTest::keyClick(sheet->passwordField()->editor(), Qt::Key_Return);
        QTest::mouseClick(sheet->resumeButton()->button(), Qt::LeftButton);
        ScreenHarness::settle();
        QCOMPARE(requestsInFlight(), 1);
        QVERIFY(u.world->server().answerPending(loginReply("tok-new", "treasurer@fixture.chama", true)));
        QVERIFY(u.world->toasted(0));
        // Counted once nothing is out (the background run included): a second sign-in would be in
        // the log, or still held.
        QVERIFY(networkQuiet());
        QCOMPARE(u.logins(), 1);
    }

    void refusalIsShownInTheSheet() {
        Unlinked u;
        QVERIFY(u.ok);
        // Replaces the accepting answer that `Unlinked` set up, so this sign-in ends with a 401.
        u.world->server().on("POST", "/v1/auth/login", FakeReply::failure("Wrong login or password.", 401));
        ResumeSheet* sheet = u.openSheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->passwordField()->editor(), "bad");
        // Listening starts before the click, since an event raised earlier than the log would be
        // missed.
        AccessibleEventLog log;
        QTest::mouseClick(sheet->resumeButton()->button(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(sheet->errorLabel()->isVisible());
        VORIMO_TRY_VERIFY(!sheet->isBusy());
        QCOMPARE(sheet->errorLabel()->text(), QString("Wrong login or password."));
        // A screen reader hears the failure as it shows: a notification named by it.
        VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification,
                                  QStringLiteral("Wrong login or password.")));
        // A refusal leaves the typed password in place, the sheet open, no toast and no stored
        // connection, so the user can correct the entry and try again.
        QCOMPARE(sheet->passwordField()->text(), QString("bad"));
        QCOMPARE(u.world->h().overlays().size(), 1);
        QCOMPARE(u.world->h().toastLog().size(), 0);
        QVERIFY(!u.world->connection());

        // A second attempt clears the message while it runs.
        u.world->server().defer("POST", "/v1/auth/login");
        // Nothing is typed anew: Return submits the "bad" still in the field. The deferred route
        // keeps this attempt in flight while the hidden message and busy state are checked.
        QTest::keyClick(sheet->passwordField()->editor(), Qt::Key_Return);
        VORIMO_TRY_COMPARE(u.world->server().pendingCount(), 1);
        QVERIFY(!sheet->errorLabel()->isVisible());
        QVERIFY(screenshotsWritten(u.world->h().screenshots("recon-resume-sheet")));
        QVERIFY(sheet->isBusy());
        QVERIFY(u.world->server().answerPending(FakeReply::failure("Wrong login or password.", 401)));
        VORIMO_TRY_VERIFY(sheet->errorLabel()->isVisible());
    }

    void dismissedSheetDoesNothing() {
        Unlinked u;
        QVERIFY(u.ok);
        QVERIFY(u.openSheet());
        QVERIFY(u.world->h().pressEscape());
        VORIMO_TRY_VERIFY(u.world->h().overlays().isEmpty());
        // The counts below expect zero, which would also hold if a request were merely late, so
        // the network must fall quiet first.
        QVERIFY(networkQuiet());
        QCOMPARE(u.world->h().toastLog().size(), 0);
        QCOMPARE(u.logins(), 0);
        QCOMPARE(u.world->exports(), 0);
    }

    // A programming error inside the resume still ends busy: the sheet stays usable, and the
    // error goes on to the reporter.
    void aProgrammingErrorEndsBusyToo() {
        // Declared before the harness, which gets a pointer to it: locals are destroyed in reverse
        // order, so the group outlives `h`.
        GroupFixture group;
        group.basicGroup();
        HarnessOptions options;
        options.group = &group;
        // The override goes into the options before the harness is built from them, so the resume
        // meets the throwing store when it saves the connection.
        options.overrides.push_back(secureStoreProvider.overrideWithValue(std::make_shared<CoreWriteBug>()));
        ScreenHarness h(std::move(options));
        auto* page = new QWidget;
        h.setPage(page);
        h.show();
        QVERIFY(h.signInLocal(group.tenant(), QStringLiteral("treasurer"), QStringLiteral("Secret123")));
        acceptSignIns(h.server(), QStringLiteral("treasurer@fixture.chama"), true, QStringLiteral("tok-new"));
        // The reporter's state is static and shared by the tests of this process. It is reset
        // first, then pointed at the fake server, so that a report arrives as a countable request
        // to "/v1/logs".
        ErrorReporter::resetForTests();
        ErrorReporter::setServerUrl(h.server().baseUrl());
        ErrorReporter::setToken(QStringLiteral("tok-report"));

        // Nobody awaits the sheet's task here, so an exception leaving it has no caller to land
        // in; the detached start is what the report is expected to come through.
        startDetached(showResumeSheet(page, h.container()));
        VORIMO_TRY_VERIFY(h.topOverlay());
        ScreenHarness::settle();
        auto* sheet = qobject_cast<ResumeSheet*>(h.topOverlay()->content());
        QVERIFY(sheet);
        QTest::keyClicks(sheet->passwordField()->editor(), "pw");
        QTest::mouseClick(sheet->resumeButton()->button(), Qt::LeftButton);
        // The report marks the end of the failed resume, so the busy checks below look at the
        // state after the exception, not during the request.
        VORIMO_TRY_COMPARE(h.server().requestsTo("/v1/logs").size(), 1);
        const QString reported =
            QString::fromStdString(h.server().requestsTo("/v1/logs").first().json.dump());
        QVERIFY2(reported.contains(QStringLiteral("core connection written twice")), qPrintable(reported));
        QVERIFY(!sheet->isBusy());
        QVERIFY(!sheet->resumeButton()->isBusy());
        QCOMPARE(h.overlays().size(), 1);
        // Clears the address and token again, so later tests do not report to a server that ends
        // with this one.
        ErrorReporter::resetForTests();
    }

    void closedWhileResuming() {
        Unlinked u;
        QVERIFY(u.ok);
        u.world->server().defer("POST", "/v1/auth/login");
        ResumeSheet* sheet = u.openSheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->passwordField()->editor(), "pw");
        QTest::keyClick(sheet->passwordField()->editor(), Qt::Key_Return);
        VORIMO_TRY_COMPARE(u.world->server().pendingCount(), 1);
        // Closes the sheet while its request is still held. From here on the test reads only the
        // world, not `sheet`, which may be gone with its overlay.
        QVERIFY(u.world->h().pressEscape());
        VORIMO_TRY_VERIFY(u.world->h().overlays().isEmpty());
        QVERIFY(u.world->server().answerPending(loginReply("tok-new", "treasurer@fixture.chama", true)));
        // The resume finishes: the connection is stored, but nobody is told and no run starts.
        VORIMO_TRY_VERIFY(u.world->connection().has_value());
        QVERIFY(networkQuiet());
        QCOMPARE(u.world->h().toastLog().size(), 0);
        QCOMPARE(u.world->exports(), 0);
    }
};

QTEST_MAIN(TestResumeSheet)
#include "TestResumeSheet.moc"
