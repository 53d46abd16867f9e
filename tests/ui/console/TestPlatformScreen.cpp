/*
 * Drives the platform administrator's console through its widgets against a fake API server and
 * checks what it shows, what it requests and what it toasts. Most tests build a Console, which
 * scripts the server, signs in and shows the screen; the test then switches tabs, waits for the
 * load and reads the server's request log. Scripted answers come back by themselves, while
 * deferred requests stay pending until the test answers them, so the state in between can be
 * checked. The overview loads as soon as the console is shown, so a different first answer has to
 * go in through the constructor's hook, while the other tabs can be scripted until they are
 * opened.
 */
#include "session/auth/SessionProviders.h"
#include "session/reporting/ErrorReporter.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/session/ServerSignIn.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/NavDestination.h"
#include "ui/console/ConsoleFigureTile.h"
#include "ui/console/ConsoleGroupCard.h"
#include "ui/console/ConsoleGroupsTab.h"
#include "ui/console/ConsoleOverviewTab.h"
#include "ui/console/ConsoleProviders.h"
#include "ui/console/ConsoleSettingsTab.h"
#include "ui/console/PlatformScreen.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextLabel.h"
#include "ui/views/EmptyState.h"
#include "ui/views/ErrorState.h"
#include "ui/views/StatusPill.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kStats = QStringLiteral("/v1/platform/stats");
const QString kGroups = QStringLiteral("/v1/platform/groups");
const QString kSettings = QStringLiteral("/v1/platform/settings");

// The larger group stands second on purpose: a screen that sorted by member count would put 1250
// before 48 and fail the check on the server's order.
const char* kFullStats = R"({"groups":{"total":12,"newThisMonth":3,"top":[{"name":"Umoja Women","members":48},
    {"name":"Harambee Youth","members":1250}]},"users":{"total":1530},"members":2480,
    "giving":{"total":12500000,"thisMonth":250000}})";

// Tests pick these by position: index 0 is an active group with a real boolean, index 1 a
// suspended one whose flag is text and whose name holds markup.
const char* kGroupList = R"([{"id":4,"name":"Umoja Women","members":48,"users":5,"isSuspended":false},
    {"id":9,"name":"Harambee <b>Youth</b>","members":1250,"users":12,"isSuspended":"TRUE"}])";

// A platform administrator's server session with the console on the page.
struct Console {
    // `setup` changes the server's answers before the console first loads.
    explicit Console(QSize size = QSize(420, 860), const std::function<void(FakeApiServer&)>& setup = {}) {
        HarnessOptions options;
        options.size = size;
        harness = std::make_unique<ScreenHarness>(std::move(options));
        FakeApiServer& s = harness->server();
        s.on("GET", kStats, FakeReply::success(Json::parse(kFullStats)));
        s.on("GET", kGroups, FakeReply::success(Json::parse(kGroupList)));
        // One key is in another case and "yes" is not a spelling of true, so signup must load as
        // on and the email switch as off.
        s.on("GET", kSettings,
             FakeReply::success(Json::parse(R"({"AllowSignup":"TRUE","requireEmailVerification":"yes"})")));
        // Runs after the defaults so that its answers replace them, and before the screen exists
        // so that the first load already gets them.
        if (setup)
            setup(s);
        // The result is kept, not asserted, because a failed QVERIFY in a constructor would by
        // default leave only the constructor and let the test run on. Each test checks it before
        // relying on the screen.
        signedIn = harness->signInOnServer(meJson(QStringLiteral("root@platform"), false, true),
                                           QStringLiteral("tok-p"));
        screen = new PlatformScreen(harness->container());
        harness->setPage(screen);
        harness->show();
    }
    FakeApiServer& server() { return harness->server(); }
    // Counts requests of every method to the path. For the settings path that mixes loads and
    // saves, so tests that need them apart filter the log by method.
    int count(const QString& path) const { return harness->server().requestsTo(path).size(); }
    // Gives null when a different tab is the one shown, because the cast checks the widget's real
    // type.
    template <class Tab> Tab* tab() const { return qobject_cast<Tab*>(screen->tabView()); }
    // Waits until the tab shown has loaded (data or error).
    bool loaded() const {
        // The body is looked up again on each poll, and a tab that has none yet counts as not
        // loaded. An error ends the wait too, so a test that needs data must check for it
        // afterwards. Data that stays on view during a reload also satisfies this, so it cannot be
        // used to wait for a reload.
        return waitUntil([this] {
            auto* body = screen->tabView()->findChild<AsyncViewBase*>();
            return body && (body->showing() == AsyncViewBase::Showing::Data ||
                            body->showing() == AsyncViewBase::Showing::Error);
        });
    }

    std::unique_ptr<ScreenHarness> harness;
    // Does not own the screen; it turns null if the widget is destroyed.
    QPointer<PlatformScreen> screen;
    bool signedIn = false;
};

QList<ConsoleFigureTile*> figureTilesOf(ConsoleOverviewTab* tab) {
    return tab->findChildren<ConsoleFigureTile*>();
}

} // namespace

// Each test, and each data row, builds its own harness, so scripted answers and request counts
// start afresh and the exact counts below hold.
class TestPlatformScreen final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // Four tiles to a row only when the window is wider than 600.
    void tilesPerRow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perRow");
        // 600 and 601 lie on either side of the limit, so a comparison that let 600 through would
        // fail the first row.
        QTest::newRow("600 wide") << 600 << 2;
        QTest::newRow("601 wide") << 601 << 4;
        QTest::newRow("420 wide") << 420 << 2;
        QTest::newRow("1280 wide") << 1280 << 4;
    }
    void tilesPerRow() {
        QFETCH(int, width);
        QFETCH(int, perRow);
        Console c(QSize(width, 800));
        QVERIFY(c.signedIn);
        QVERIFY(c.loaded());
        // The positions read below mean something only once the tiles have been laid out at this
        // width.
        ScreenHarness::settle();
        const QList<ConsoleFigureTile*> tiles = figureTilesOf(c.tab<ConsoleOverviewTab>());
        QCOMPARE(tiles.size(), 4);
        // Tiles that share the first tile's y form the first row: at 420 two of the four match, at
        // 601 all four do.
        int firstRow = 0;
        for (ConsoleFigureTile* t : tiles)
            if (t->y() == tiles.first()->y())
                ++firstRow;
        QCOMPARE(firstRow, perRow);
    }

    // The figures, read leniently; amounts in KES; the largest groups in the server's order.
    void overview_data() {
        QTest::addColumn<QByteArray>("stats");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("top");
        // Large amounts are shortened, 12500000 to 12.5M and 250000 to 250K, while the plain
        // counts keep every digit and gain a thousands separator, 1530 becoming 1,530.
        QTest::newRow("full") << QByteArray(kFullStats) << QStringList{"12", "1,530", "2,480", "KES 12.5M"}
                              << QStringList{"3 new this month", "staff and members", "across every group",
                                             "KES 250K this month"}
                              << QStringList{"Umoja Women", "Harambee Youth"};
        // A missing giving object gives zero in both the figure and its note, and a missing list
        // of top groups means no card for them.
        QTest::newRow("no giving, no top")
            << QByteArray(R"({"groups":{"total":2,"newThisMonth":0},"users":{"total":7},"members":30})")
            << QStringList{"2", "7", "30", "KES 0"}
            << QStringList{"0 new this month", "staff and members", "across every group", "KES 0 this month"}
            << QStringList{};
        // "Groups" and "TOTAL" must be found despite their case, and "5" and "12" read as numbers.
        // The absent users object counts as 0. The amount 1500.5 gets two decimals, 1,500.50,
        // while a zero amount is shown without any.
        QTest::newRow("empty top, keys in other case, numbers as text")
            << QByteArray(R"({"Groups":{"TOTAL":"5","top":[]},"Members":"12","giving":{"total":"1500.5"}})")
            << QStringList{"5", "0", "12", "KES 1,500.50"}
            << QStringList{"0 new this month", "staff and members", "across every group", "KES 0 this month"}
            << QStringList{};
        // An empty object is a successful load full of zeros, not an error.
        QTest::newRow("nothing") << QByteArray(R"({})") << QStringList{"0", "0", "0", "KES 0"}
                                 << QStringList{"0 new this month", "staff and members", "across every group",
                                                "KES 0 this month"}
                                 << QStringList{};
    }
    void overview() {
        QFETCH(QByteArray, stats);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, top);
        // The overview asks for its figures when the console is shown, so the row's answer must be
        // in place by then. Capturing by reference is fine because the hook runs inside the
        // constructor.
        Console c(QSize(420, 860), [&](FakeApiServer& s) {
            s.on("GET", kStats, FakeReply::success(Json::parse(stats.toStdString())));
        });
        QVERIFY(c.signedIn);
        QVERIFY(c.loaded());
        auto* tab = c.tab<ConsoleOverviewTab>();
        QVERIFY(tab);
        QStringList shownFigures, shownNotes, labels;
        for (ConsoleFigureTile* t : figureTilesOf(tab)) {
            shownFigures << t->figure();
            shownNotes << t->note();
            labels << t->label();
        }
        // Fixes the order of the tiles, so the figures and notes compared by position below belong
        // to the right label.
        QCOMPARE(labels, (QStringList{"Groups", "Users", "Members", "Giving"}));
        QCOMPARE(shownFigures, figures);
        QCOMPARE(shownNotes, notes);
        QWidget* card = tab->findChild<QWidget*>(QStringLiteral("largestGroups"));
        // With no top groups the card must be absent altogether, not present and empty.
        QCOMPARE(card != nullptr, !top.isEmpty());
        if (card) {
            QStringList names;
            for (QWidget* row : card->findChildren<QWidget*>(QStringLiteral("topGroup")))
                names << row->accessibleName();
            QCOMPARE(names, top);
        }
    }

    // The strip names the user; Sign out asks nothing.
    void frameAndSignOut() {
        Console c;
        QVERIFY(c.signedIn);
        QCOMPARE(c.screen->strip()->text(), QString::fromUtf8("Platform console \u00B7 root@platform"));
        QCOMPARE(c.screen->currentTab(), 0);
        QCOMPARE(c.screen->signOutButton()->toolTip(), QStringLiteral("Sign out"));
        QVERIFY(c.harness->find(QStringLiteral("Sign out")));
        QTest::mouseClick(c.screen->signOutButton(), Qt::LeftButton);
        // The sign-out finishes some time after the click, so the state is polled; the checks
        // after it rely on it having ended.
        VORIMO_TRY_VERIFY(!c.harness->world().signedIn());
        QVERIFY(c.harness->overlays().isEmpty());
        QCOMPARE(c.count(QStringLiteral("/v1/auth/logout")), 1);
        // The screen is still on the page after the sign-out, so the strip must drop the user's
        // name and keep the rest of its text.
        QCOMPARE(c.screen->strip()->text(), QString::fromUtf8("Platform console \u00B7 "));
    }

    // Only the tab shown exists: leaving drops its data, coming back loads it again.
    void tabsDropAndReload() {
        Console c;
        QVERIFY(c.signedIn);
        QVERIFY(c.loaded());
        QCOMPARE(c.count(kStats), 1);
        // The groups are not fetched ahead of time; their first request comes when their tab is
        // opened.
        QCOMPARE(c.count(kGroups), 0);
        QPointer<QWidget> overview = c.screen->tabView();
        QTest::mouseClick(c.screen->destinations().at(1), Qt::LeftButton);
        // Checked with no wait in between: the old tab must already be destroyed when the click
        // returns, not merely hidden or queued for deletion.
        QVERIFY(!overview);
        QVERIFY(c.loaded());
        QCOMPARE(c.count(kGroups), 1);
        QCOMPARE(c.tab<ConsoleGroupsTab>()->cards().size(), 2);
        QVERIFY(c.screen->destinations().at(1)->isSelected());
        QVERIFY(!c.screen->destinations().at(0)->isSelected());
        c.screen->showTab(0);
        QVERIFY(c.loaded());
        // A second request shows that the first answer was not kept while the other tab was up.
        VORIMO_TRY_COMPARE(c.count(kStats), 2);
        c.screen->showTab(1);
        QVERIFY(c.loaded());
        VORIMO_TRY_COMPARE(c.count(kGroups), 2);
        // The settings tab was never opened in this test, so nothing may have asked for its data.
        QCOMPARE(c.count(kSettings), 0);
        // The same tab again changes nothing: nothing is out once it has been pressed.
        QTest::mouseClick(c.screen->destinations().at(1), Qt::LeftButton);
        QVERIFY(networkQuiet());
        QCOMPARE(c.count(kGroups), 2);
    }

    void noGroups() {
        Console c;
        // Replacing the answer after the console is built is early enough here, because the groups
        // are not requested until their tab opens.
        c.server().on("GET", kGroups, FakeReply::success(Json::array()));
        QVERIFY(c.signedIn);
        c.screen->showTab(1);
        QVERIFY(c.loaded());
        auto* empty = c.tab<ConsoleGroupsTab>()->findChild<EmptyState*>();
        QVERIFY(empty);
        QCOMPARE(empty->titleLabel()->text(), QStringLiteral("No groups yet"));
        QCOMPARE(empty->messageLabel()->text(), QStringLiteral("Groups appear here when they register."));
    }

    // The cards: counts, the pill, the menu's entry; choosing it sends the opposite flag, toasts
    // and loads the list again.
    void suspendAndReactivate_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("toast");
        // The body is compared with the serialized JSON character for character, so it is written
        // without spaces. Group 4 is active and must send true; group 9 loaded as "TRUE" and must
        // send false.
        QTest::newRow("suspend") << 0 << "/v1/platform/groups/4/suspend"
                                 << R"({"suspended":true})"
                                 << "Suspend"
                                 << "Group suspended.";
        QTest::newRow("re-activate") << 1 << "/v1/platform/groups/9/suspend"
                                     << R"({"suspended":false})"
                                     << "Re-activate"
                                     << "Group re-activated.";
    }
    void suspendAndReactivate() {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, entry);
        QFETCH(QString, toast);
        Console c;
        // The wildcard accepts a suspend for either group, so it is the count on the row's exact
        // path that proves the right id was sent.
        c.server().on("POST", "/v1/platform/groups/*/suspend", FakeReply::success(Json::object()));
        QVERIFY(c.signedIn);
        c.screen->showTab(1);
        QVERIFY(c.loaded());
        QList<ConsoleGroupCard*> cards = c.tab<ConsoleGroupsTab>()->cards();
        QCOMPARE(cards.size(), 2);
        ConsoleGroupCard* card = cards.at(index);
        // Only the suspended card carries a pill; an active one has none.
        QCOMPARE(card->findChildren<StatusPill*>().size(), index == 1 ? 1 : 0);
        QCOMPARE(card->menuButton()->accessibleName(), QStringLiteral("Actions for ") + card->name());
        // Names from outside are plain text.
        if (index == 1)
            QCOMPARE(card->name(), QStringLiteral("Harambee <b>Youth</b>"));
        QMenu* menu = card->openMenu();
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), entry);
        menu->actions().first()->trigger();
        menu->close();
        VORIMO_TRY_COMPARE(c.count(path), 1);
        QCOMPARE(QString::fromStdString(c.server().requestsTo(path).first().json.dump()), body);
        // One load when the tab opened and one after the change was accepted.
        VORIMO_TRY_COMPARE(c.count(kGroups), 2);
        VORIMO_TRY_VERIFY(c.harness->lastToast().has_value());
        QCOMPARE(c.harness->lastToast()->message, toast);
        QVERIFY(!c.harness->lastToast()->error);
    }

    // A refused suspend toasts the server's message and reloads nothing; a choice while the
    // card's request runs sends nothing.
    void refusedSuspend_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A refusal can come with status 200, so the success flag has to be read and not just the
        // status. The server's text reaches the toast unchanged, markup included, and a fixed
        // sentence stands in when there is none.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"Not <i>allowed</i>."})")
                                       << 200 << "Not <i>allowed</i>.";
        QTest::newRow("success false, no message")
            << QByteArray(R"({"success":false})") << 200 << "The request failed.";
        QTest::newRow("403") << QByteArray(R"({"success":false,"message":"Platform admins only."})") << 403
                             << "Platform admins only.";
    }
    void refusedSuspend() {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        Console c;
        // Holding the answer keeps the card's request running while the test tries to send
        // another.
        c.server().defer("POST", "/v1/platform/groups/*/suspend");
        QVERIFY(c.signedIn);
        c.screen->showTab(1);
        QVERIFY(c.loaded());
        ConsoleGroupCard* card = c.tab<ConsoleGroupsTab>()->cards().first();
        card->startToggle();
        // The first request must have reached the server before the next attempts, or they would
        // not be testing a running card.
        VORIMO_TRY_COMPARE(c.server().pendingCount(), 1);
        // Both ways in are tried, the direct call and the menu entry; neither may add a request.
        card->startToggle();
        QMenu* menu = card->openMenu();
        menu->actions().first()->trigger();
        menu->close();
        QVERIFY(c.server().answerPending(FakeReply::json(Json::parse(reply.toStdString()), status)));
        VORIMO_TRY_VERIFY(c.harness->lastToast().has_value());
        QCOMPARE(c.harness->lastToast()->message, message);
        QVERIFY(c.harness->lastToast()->error);
        // Counted once the refusal is shown and nothing is out: a second toggle or a reload
        // would be in the log by now.
        QVERIFY(networkQuiet());
        QCOMPARE(c.count(QStringLiteral("/v1/platform/groups/4/suspend")), 1);
        // Only the first load of the list. As nothing was reloaded, the card fetched earlier can
        // still be asked for its state.
        QCOMPARE(c.count(kGroups), 1);
        // The refusal must also end the running state and leave the flag as loaded, so that the
        // group can be toggled again.
        QVERIFY(!card->isRunning());
        QVERIFY(!card->isSuspended());
    }

    // A switch shows the loaded flag: "TRUE" is on, anything but true is off; a press saves its
    // one key, and the reload decides what it shows.
    void settingsSwitches() {
        Console c;
        c.server().on("PUT", kSettings, FakeReply::success(Json::object()));
        QVERIFY(c.signedIn);
        c.screen->showTab(2);
        QVERIFY(c.loaded());
        auto* tab = c.tab<ConsoleSettingsTab>();
        // The server sent "AllowSignup", so finding the switch under this spelling with its value
        // on shows that the key's case does not matter.
        Switch* signup = tab->switchOf(QStringLiteral("allowSignup"));
        Switch* codes = tab->switchOf(QStringLiteral("requireEmailVerification"));
        QVERIFY(signup && codes);
        QVERIFY(signup->isChecked());
        QVERIFY(!codes->isChecked());
        QCOMPARE(signup->accessibleName(), QStringLiteral("Groups can register themselves"));
        QCOMPARE(codes->accessibleName(), QStringLiteral("Email codes"));

        // Deferred only after the first load, so it is the reload following the save that is held.
        c.server().defer("GET", kSettings);
        QTest::mouseClick(codes, Qt::LeftButton);
        // Still the loaded value until the reload answers.
        QVERIFY(!codes->isChecked());
        // The first load, the save and the held reload. Waiting for the third makes sure the save
        // has been accepted before the checks below.
        VORIMO_TRY_COMPARE(c.count(QStringLiteral("/v1/platform/settings")), 3);
        const auto puts = [&] {
            QList<RecordedRequest> out;
            for (const RecordedRequest& r : c.server().requestsTo(kSettings))
                if (r.method == "PUT")
                    out << r;
            return out;
        };
        QCOMPARE(puts().size(), 1);
        // The other setting must not travel along, or a save could overwrite it with an outdated
        // value.
        QCOMPARE(QString::fromStdString(puts().first().json.dump()),
                 QStringLiteral(R"({"requireEmailVerification":true})"));
        VORIMO_TRY_VERIFY(c.harness->lastToast().has_value());
        QCOMPARE(c.harness->lastToast()->message, QStringLiteral("Platform settings saved."));
        // Even after the success toast the switch shows the old value, because the reload has not
        // been answered.
        QVERIFY(!codes->isChecked());
        QVERIFY(c.server().answerPending(
            FakeReply::success(Json::parse(R"({"allowSignup":true,"requireEmailVerification":true})"))));
        // The switch is looked up on each poll instead of reusing the earlier pointer, so the
        // check holds even if the reload builds new switches.
        VORIMO_TRY_VERIFY(tab->switchOf(QStringLiteral("requireEmailVerification")) &&
                          tab->switchOf(QStringLiteral("requireEmailVerification"))->isChecked());
    }

    // A refused save puts the switch back, toasts, reloads nothing; a press while its own save
    // runs sends nothing.
    void refusedSwitch() {
        Console c;
        // The load is answered as usual; only the save is held, so the time while it runs can be
        // examined.
        c.server().defer("PUT", kSettings);
        QVERIFY(c.signedIn);
        c.screen->showTab(2);
        QVERIFY(c.loaded());
        auto* tab = c.tab<ConsoleSettingsTab>();
        Switch* signup = tab->switchOf(QStringLiteral("allowSignup"));
        QTest::mouseClick(signup, Qt::LeftButton);
        VORIMO_TRY_COMPARE(c.server().pendingCount(), 1);
        // The loaded value is on, so this press asks for off. The switch must go on showing on
        // while the save runs, and after it is refused.
        QVERIFY(signup->isChecked());
        QVERIFY(tab->isSaving(QStringLiteral("allowSignup")));
        // A second press during the save must be ignored; the single PUT counted at the end proves
        // it.
        QTest::mouseClick(signup, Qt::LeftButton);
        QVERIFY(signup->isChecked());
        QVERIFY(c.server().answerPending(FakeReply::failure(QStringLiteral("Mail settings missing."))));
        VORIMO_TRY_VERIFY(c.harness->lastToast().has_value());
        QCOMPARE(c.harness->lastToast()->message, QStringLiteral("Mail settings missing."));
        QVERIFY(c.harness->lastToast()->error);
        QVERIFY(signup->isChecked());
        QVERIFY(!tab->isSaving(QStringLiteral("allowSignup")));
        // Counted once nothing is out: a second save or a reload would be in the log by now.
        QVERIFY(networkQuiet());
        int gets = 0;
        int puts = 0;
        for (const RecordedRequest& r : c.server().requestsTo(kSettings)) {
            gets += r.method == "GET" ? 1 : 0;
            puts += r.method == "PUT" ? 1 : 0;
        }
        // The one load is the tab's first; a refused save must not cause another.
        QCOMPARE(gets, 1);
        QCOMPARE(puts, 1);
    }

    // A pull on Overview or Groups invalidates the tab's data and ends at once: the spinner does
    // not wait for the server, and the loaded view stays until the new answer lands.
    void aPullEndsAtOnce_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::newRow("overview") << 0 << kStats;
        QTest::newRow("groups") << 1 << kGroups;
    }
    void aPullEndsAtOnce() {
        QFETCH(int, tab);
        QFETCH(QString, path);
        Console c;
        QVERIFY(c.signedIn);
        c.screen->showTab(tab);
        QVERIFY(c.loaded());
        // For the overview row the tab asked for is already the one shown, so selecting it must
        // not add a second load.
        VORIMO_TRY_COMPARE(c.count(path), 1);
        // Set after the first load has been answered, so the request held is the one the pull
        // causes.
        c.server().defer("GET", path);
        auto* body = c.screen->tabView()->findChild<AsyncViewBase*>();
        QVERIFY(body->startRefresh());
        VORIMO_TRY_COMPARE(c.server().pendingCount(), 1);
        // The reload is still pending at this point, so a refresh tied to its answer would still
        // be running here.
        QVERIFY(!body->isRefreshing());
        QVERIFY(!body->isSpinnerShown());
        QCOMPARE(body->showing(), AsyncViewBase::Showing::Data);
        QVERIFY(c.server().answerPending(
            FakeReply::success(tab == 0 ? Json::parse(kFullStats) : Json::parse(kGroupList))));
        // The answer repeats the same data, so the view would look no different when it lands. The
        // provider's loading state is polled instead to know that it has arrived.
        VORIMO_TRY_VERIFY(tab == 0 ? !c.harness->container().read(consoleStatsProvider).isLoading()
                                   : !c.harness->container().read(consoleGroupsProvider).isLoading());
        QCOMPARE(body->showing(), AsyncViewBase::Showing::Data);
    }

    // A load that fails shows the error view; "Try again" loads again.
    void loadFails() {
        // The failure has to be scripted through the hook, because the first load starts while the
        // console is being built.
        Console c(QSize(420, 860), [](FakeApiServer& s) {
            s.on("GET", kStats, FakeReply::failure(QStringLiteral("Stats are down.")));
        });
        QVERIFY(c.signedIn);
        QVERIFY(c.loaded());
        ErrorState* error = c.screen->tabView()->findChild<ErrorState*>();
        QVERIFY(error);
        QCOMPARE(error->messageLabel()->text(), QStringLiteral("Stats are down."));
        // The good answer must be in place before the button is pressed, or the retry would fail
        // as well.
        c.server().on("GET", kStats, FakeReply::success(Json::parse(kFullStats)));
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(figureTilesOf(c.tab<ConsoleOverviewTab>()).size(), 4);
        // The failed load and the one retry, with no automatic attempts in between.
        QCOMPARE(c.count(kStats), 2);
    }

    // Without an account interface (signed out) every tab shows the error view.
    void noAccountInterface() {
        // Built by hand because Console would sign in, and this test needs a session without a
        // user.
        HarnessOptions options;
        ScreenHarness h(std::move(options));
        auto* screen = new PlatformScreen(h.container());
        h.setPage(screen);
        h.show();
        for (int i = 0; i < 3; ++i) {
            screen->showTab(i);
            VORIMO_TRY_VERIFY(screen->tabView()->findChild<ErrorState*>());
        }
        // The error has to come up without the stats ever being requested from the server.
        QVERIFY(h.server().requests().isEmpty() || h.server().requestsTo(kStats).isEmpty());
    }

    // A failure that is not the server's refusal goes to the error reporter, not to a toast.
    void otherFailuresReported() {
        HarnessOptions options;
        // Nobody signs in here, so the override supplies the settings that the tab needs to show
        // its switches. The save that follows has no account to go through and fails without any
        // refusal from the server.
        options.overrides.push_back(
            consoleSettingsProvider.overrideWithValue(Json::parse(R"({"allowSignup":false})")));
        ScreenHarness h(std::move(options));
        // The reporter's state is static and shared by the whole process, so it is cleared before
        // use and again at the end.
        ErrorReporter::resetForTests();
        // Reports go to this harness's own server, where the test can count them.
        ErrorReporter::setServerUrl(h.server().baseUrl());
        ErrorReporter::setToken(QStringLiteral("tok-report"));
        h.server().on("POST", "/v1/logs", FakeReply::success());
        auto* screen = new PlatformScreen(h.container());
        h.setPage(screen);
        h.show();
        screen->showTab(2);
        auto* tab = qobject_cast<ConsoleSettingsTab*>(screen->tabView());
        // Console's wait is not available here, so the switch appearing serves as the sign that
        // the tab has loaded.
        VORIMO_TRY_VERIFY(tab->switchOf(QStringLiteral("allowSignup")));
        QTest::mouseClick(tab->switchOf(QStringLiteral("allowSignup")), Qt::LeftButton);
        VORIMO_TRY_COMPARE(h.server().requestsTo(QStringLiteral("/v1/logs")).size(), 1);
        // Checked after the report has arrived, when the failure has been handled. The save must
        // be over as well, so the switch is not left locked.
        QVERIFY(!h.lastToast().has_value());
        QVERIFY(!tab->isSaving(QStringLiteral("allowSignup")));
        // Drops the address of this harness's server, which goes away when the test returns.
        ErrorReporter::resetForTests();
    }

    void screenshots() {
        // A new console for each tab keeps a picture free of anything left over from the tab
        // before it.
        for (int i = 0; i < 3; ++i) {
            Console c;
            QVERIFY(c.signedIn);
            c.screen->showTab(i);
            QVERIFY(c.loaded());
            ScreenHarness::settle();
            const QStringList paths =
                c.harness->screenshots(QStringLiteral("console-") + PlatformScreen::kTabs[i].toLower());
            QCOMPARE(paths.size(), 4);
            for (const QString& p : paths)
                QVERIFY(!p.isEmpty());
        }
    }
};

// Supplies main and the application object the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPlatformScreen)
#include "TestPlatformScreen.moc"
