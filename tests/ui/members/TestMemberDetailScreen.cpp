/*
 * Tests a member's record page in a running app: its links and actions, its five tabs, and the
 * keyboard focus and scroll position across reloads and a collapsing header. Each test that needs
 * a page builds a DetailWorld, which seeds a group, then signs in locally or on a scripted server
 * and opens the page, in that order. Local tests change the seeded group and call refreshChama to
 * force a reload; server tests replace the reply for the member or the session. Reloads may
 * replace the page's widgets, so the tests find them again by focus key, object name or text, and
 * use a QPointer turning null as the sign that the old page has gone.
 */
#include "session/auth/AuthController.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"
#include "support/ui/AnimationStepper.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/WheelTurn.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/PillTab.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/ToggleRow.h"
#include "ui/layout/LazyColumn.h"
#include "ui/members/MemberDetailScreen.h"
#include "ui/platform/LinkOpenerProvider.h"
#include "ui/platform/RecordingLinkOpener.h"
#include "ui/routing/Router.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/RolesSheet.h"
#include "ui/theme/MotionEffect.h"
#include "ui/tiles/LoanTile.h"
#include "ui/views/EmptyState.h"
#include "ui/views/ErrorState.h"
#include "ui/views/InitialsAvatar.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// DetailWorld::signInLocal uses this for whichever user a test names, so the seeded users have to
// share it.
const QString kMemberDetailPassword = QStringLiteral("Secret123");

// The session as the server tells it, with these rights. It serves the sign-in and also later
// replies of /v1/auth/me, so that a test can change the rights and nothing else about the user.
Json memberDetailServerMe(const QStringList& granted) {
    return meGranted(QStringLiteral("ann@server.chama"), true, granted);
}

// The phone is a Json value and not a string, so a test can send a number, blanks, or an empty
// Json() for a member without one.
Json profileJson(qint64 id, const Json& phone) {
    Json member = Json::object(
        {{"id", id}, {"fullName", "Grace Akinyi"}, {"memberNumber", "M010"}, {"totalSaved", 1200}});
    member["phone"] = phone;
    return Json::object({{"member", member}});
}

// A year of savings for M001: enough to scroll the screen at 420x700 and pin the strip.
void memberDetailYearOfSavings(GroupFixture& g) {
    // One saving of 1,000 on the 3rd of each month, twelve rows in all.
    for (int month = 1; month <= 12; ++month)
        g.contribution(QStringLiteral("M001"), month, 1000, QDate(2025, month, 3));
}

// Holds one group, one harness and one open record. The calls go in order: construct, sign in,
// then open; a server test also sets its reply for the member before open, as open waits for the
// load to end.
struct DetailWorld {
    explicit DetailWorld(std::function<void(GroupFixture&)> setUp = {}, QSize size = QSize(420, 860),
                         Brightness brightness = Brightness::Light) {
        // The basic group comes first because setUp adds to it by member number, such as M001, and
        // those members have to exist by then.
        group.basicGroup();
        if (setUp)
            setUp(group);
        HarnessOptions options;
        options.group = &group;
        options.size = size;
        options.brightness = brightness;
        // The page gets a link opener that writes down what it is asked to open, so a test can
        // look into links afterwards and no telephone app is started.
        options.overrides.push_back(linkOpenerProvider.overrideWithValue(std::shared_ptr<LinkOpener>(links)));
        harness = std::make_unique<ScreenHarness>(std::move(options));
        router = std::make_unique<Router>(harness->container());
    }
    // The tenant comes from the seeded group, so the user is looked for in the same group the test
    // has filled.
    bool signInLocal(const QString& user) {
        return harness->signInLocal(group.tenant(), user, kMemberDetailPassword);
    }
    bool signInServer(const QStringList& granted) {
        return harness->signInOnServer(memberDetailServerMe(granted));
    }
    // Ids are given out when the group is seeded, so tests name members by their number and ask
    // for the id here.
    qint64 idOf(const QString& number) {
        return group.find(QStringLiteral("members"), QStringLiteral("memberNumber"), number)
            .value(QStringLiteral("id"))
            .toLongLong();
    }
    // True means that the load has ended, with a record or with an error. A test that needs one of
    // the two has to check showing() itself, as most do right after.
    bool open(qint64 id) {
        screen = new MemberDetailScreen(harness->container(), *router, id);
        harness->setPage(screen);
        harness->show();
        // Loaded: the record or the error, no longer the placeholder.
        return waitUntil([this] {
            const AsyncViewBase::Showing showing = screen->body()->showing();
            return showing == AsyncViewBase::Showing::Data || showing == AsyncViewBase::Showing::Error;
        });
    }
    // A label that is not there gives "(none)", so that it cannot be mistaken in a comparison for
    // a label with an empty text.
    QString subLine() const {
        auto* label = screen->findChild<TextLabel*>(QStringLiteral("memberSubLine"));
        return label ? label->text() : QStringLiteral("(none)");
    }
    // The visible pill of the strip named `label` (a figure chip may share its name).
    PillTab* pill(const QString& label) const {
        // The strip and its pinned copy carry the same labels, so a hidden pill is passed over and
        // the first one on screen is taken.
        for (PillTab* tab : screen->findChildren<PillTab*>())
            if (tab->isVisible() && tab->label() == label)
                return tab;
        return nullptr;
    }
    // Clicks the pill named `label` and returns the page it shows; nullptr when the pill is
    // missing, tab `index` is not the current one after the click, or its page is not visible.
    QWidget* openTab(const QString& label, int index) const {
        PillTab* tab = pill(label);
        if (!tab)
            return nullptr;
        // A real click, unlike emptyTitleOnTab, so the pill itself is tested along with the tab it
        // selects.
        QTest::mouseClick(tab, Qt::LeftButton);
        if (screen->tabs()->currentIndex() != index)
            return nullptr;
        // Looked up after the click, since a tab's page may not exist until the tab is first
        // selected.
        auto* page = screen->findChild<QWidget*>(QStringLiteral("tabPage%1").arg(index));
        return page && page->isVisible() ? page : nullptr;
    }
    // Selects the tab without the strip and reads the title of its empty state. An empty string
    // means that there is no such page or that the page has rows and no empty state.
    QString emptyTitleOnTab(int index) {
        screen->tabs()->setCurrentIndex(index);
        QWidget* page = screen->findChild<QWidget*>(QStringLiteral("tabPage%1").arg(index));
        auto* empty = page ? page->findChild<EmptyState*>() : nullptr;
        return empty ? empty->titleLabel()->text() : QString();
    }

    // Members are destroyed in reverse order: the router goes before the harness whose container
    // it was built with, and the group, to which the harness holds a pointer, goes last.
    GroupFixture group;
    std::shared_ptr<RecordingLinkOpener> links = std::make_shared<RecordingLinkOpener>();
    std::unique_ptr<ScreenHarness> harness;
    std::unique_ptr<Router> router;
    // Turns null if the page is deleted, so a stale pointer cannot pass for an open page.
    QPointer<MemberDetailScreen> screen;
};

} // namespace

// Slots with a twin ending in _data run once per row of its table. Each run makes its own
// DetailWorld, so nothing that a test records or reloads reaches the next one.
class TestMemberDetailScreen final : public QObject {
    Q_OBJECT

private slots:
    // Rows that are not valid carry an empty path, which telephoneLinks never compares, because it
    // stops once the missing link is confirmed.
    void telephoneLinks_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("path");
        QTest::newRow("blanks stay in the number") << "0712 345 678" << true << "0712 345 678";
        QTest::newRow("international") << "+254722000111" << true << "+254722000111";
        // Parsed as ordinary link text this would fall apart at the hash into the path "0712" and
        // the fragment "1?x=y", and a part of the number would be lost.
        QTest::newRow("hash and question mark stay in the path") << "0712#1?x=y" << true << "0712#1?x=y";
        QTest::newRow("a leading double slash would be an authority") << "//evil.com/x" << false << "";
        QTest::newRow("blank") << "   " << false << "";
    }
    void telephoneLinks() {
        QFETCH(QString, phone);
        QFETCH(bool, valid);
        QFETCH(QString, path);
        const std::optional<QUrl> url = telephoneLink(phone);
        // Both outcomes are checked here; the lines after the return look into the link and need
        // one to exist.
        QCOMPARE(url.has_value(), valid);
        if (!url)
            return;
        QCOMPARE(url->scheme(), QStringLiteral("tel"));
        QCOMPARE(url->path(), path);
        // Together with the path these show that the number was put in whole, with nothing split
        // off into another part of the link.
        QVERIFY(!url->hasQuery());
        QVERIFY(!url->hasFragment());
        QVERIFY(url->host().isEmpty());
    }

    // The text shown and the link opened are listed apart, because they may differ: the first is
    // set out for reading, the second is the number as stored.
    void callOpensTheStoredNumber_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("opened");
        QTest::newRow("local form") << "0712 345 678"
                                    << "M010 \u00b7 0712 345 678" << 1;
        // Grouping is for the eye alone: the line shows +254 722 000 111, while the link must
        // still carry +254722000111.
        QTest::newRow("grouped when 254") << "+254722000111"
                                          << "M010 \u00b7 +254 722 000 111" << 1;
        QTest::newRow("odd characters") << "0712#1?x=y"
                                        << "M010 \u00b7 0712#1?x=y" << 1;
        // Such a number is shown as it stands, and the count of 0 says that no link may be opened
        // for it.
        QTest::newRow("invalid as a link") << "//evil.com/x"
                                           << "M010 \u00b7 //evil.com/x" << 0;
    }
    void callOpensTheStoredNumber() {
        QFETCH(QString, phone);
        QFETCH(QString, shown);
        QFETCH(int, opened);
        DetailWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canViewMembers")}));
        w.harness->server().on("GET", "/v1/members/10",
                               FakeReply::success(profileJson(10, Json(phone.toStdString()))));
        QVERIFY(w.open(10));
        // Needed because open also returns true for an error, and the lines below would then fail
        // with a less telling message.
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Data);
        QCOMPARE(w.subLine(), shown);
        // The button is there in each row, even for the number that makes no link; tapping it then
        // has to open nothing.
        QVERIFY(w.harness->tap(QStringLiteral("Call")));
        QCOMPARE(w.links->opened().size(), opened);
        if (opened) {
            // Compared with the stored number and not with the one shown, so a grouped number in
            // the link would fail.
            QCOMPARE(w.links->opened().first().path(), phone);
            QVERIFY(!w.links->opened().first().hasQuery());
        }
    }

    // A phone of two blanks counts as none: there is no Call, and the line under the name ends
    // after the member number without a dot behind it.
    void noPhoneNoCall() {
        DetailWorld w;
        QVERIFY(w.signInServer({}));
        w.harness->server().on("GET", "/v1/members/10", FakeReply::success(profileJson(10, Json("  "))));
        QVERIFY(w.open(10));
        QVERIFY(!w.harness->find(QStringLiteral("Call")));
        QCOMPARE(w.subLine(), QStringLiteral("M010"));
    }

    // On screen: the toast of the group's own rules, which the screen keeps loaded, beside the
    // button it explains.
    void tappingCanBorrowStatesTheGroupsLimit_data() {
        // An empty button text means that the row does not check the button's words, only the
        // toast that follows.
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        // A multiplier of 0 stands for no limit, not for a limit of nothing.
        QTest::newRow("no limit") << 0.0 << QStringLiteral("Can borrow\nNo limit")
                                  << QStringLiteral(
                                         "The group sets no limit on what Jane Wanjiku Doe can borrow.");
        QTest::newRow("three times")
            << 3.0 << QString()
            << QStringLiteral("Loan limit: 3 times Jane Wanjiku Doe's savings, less what they owe.");
    }
    void tappingCanBorrowStatesTheGroupsLimit() {
        QFETCH(double, multiplier);
        QFETCH(QString, button);
        QFETCH(QString, toast);
        // The rule is written while the group is seeded, before anyone signs in, so the page meets
        // it on its first load.
        DetailWorld w([multiplier](GroupFixture& g) { g.rules({{"loanToSavingsMultiplier", multiplier}}); });
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Data);
        // The toast is worded from the group's rules, so the tap has to wait until they are
        // loaded; an earlier one might not know the multiplier.
        VORIMO_TRY_VERIFY(w.harness->container().read(lookupsProvider).hasValue());
        // The full name is not known beforehand, as it goes on with an amount or "No limit", so
        // the button is found by how its name begins. Harness names run on one line, with a blank
        // where the accessible name compared below has a line break.
        QWidget* action = nullptr;
        for (const QString& name : w.harness->names())
            if (name.startsWith(QStringLiteral("Can borrow ")))
                action = w.harness->find(name);
        // On failure the names that were on screen are printed, which tells a changed label from a
        // button that is not there.
        QVERIFY2(action, qPrintable(w.harness->names().join(QStringLiteral(" | "))));
        if (!button.isEmpty())
            QCOMPARE(action->accessibleName(), button);
        QTest::mouseClick(action, Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.harness->lastToast().has_value());
        QCOMPARE(w.harness->lastToast()->message, toast);
        // Stating a limit is information, so the toast must not be marked as an error.
        QVERIFY(!w.harness->lastToast()->error);
    }

    void actionsFollowTheSessionAndThePermission_data() {
        // Each row sets the session, the rights and what should be on offer. Rows for the device
        // leave the rights empty, because there they come from the user's own role.
        QTest::addColumn<bool>("local");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("mpesa");
        // The device's group sets no savings multiplier; the server's profile names no limit.
        QTest::addColumn<QString>("canBorrow");
        // Recording savings works without a server, a payment request does not, so the two part
        // ways on the device.
        QTest::newRow("local treasurer: no payment requests on the device")
            << true << QStringList() << true << false << "Can borrow No limit";
        // On the server one right brings both actions, and the row below, without it, has neither.
        QTest::newRow("server officer with the permission")
            << false << QStringList{"canRecordContributions"} << true << true << "Can borrow No limit";
        QTest::newRow("server officer without it")
            << false << QStringList() << false << false << "Can borrow No limit";
    }
    void actionsFollowTheSessionAndThePermission() {
        QFETCH(bool, local);
        QFETCH(QStringList, granted);
        QFETCH(bool, record);
        QFETCH(bool, mpesa);
        QFETCH(QString, canBorrow);
        DetailWorld w;
        // 10 is the id in the server's reply; a local session replaces it with the one the seeded
        // member was given.
        qint64 id = 10;
        if (local) {
            QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
            id = w.idOf(QStringLiteral("M001"));
        } else {
            QVERIFY(w.signInServer(granted));
            w.harness->server().on("GET", "/v1/members/10", FakeReply::success(profileJson(10, Json())));
        }
        QVERIFY(w.open(id));
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Data);
        // Presence is compared with the expected flag, so one line covers both the rows where the
        // action is wanted and those where it must be absent.
        QCOMPARE(w.harness->find(QStringLiteral("Record savings")) != nullptr, record);
        QCOMPARE(w.harness->find(QStringLiteral("M-Pesa request")) != nullptr, mpesa);
        QVERIFY2(w.harness->find(canBorrow), qPrintable(w.harness->names().join(", ")));
    }

    void recordSavingsOpensTheSheetForTheMember() {
        DetailWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        // The lookups are loaded before the page is opened, so the sheet has its members to choose
        // from when it appears.
        QVERIFY(await(w.harness->container().future(lookupsProvider)).ok());
        QVERIFY(w.open(w.idOf(QStringLiteral("M002"))));
        // A screen reader finds the record by its heading, the member's name.
        auto* name = w.screen->findChild<TextLabel*>(QStringLiteral("memberName"));
        QVERIFY(name);
        // Asked through the accessibility layer, since a large label looks like a heading without
        // being one to a reader.
        QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(name);
        QCOMPARE(heading->role(), QAccessible::Heading);
        QVERIFY2(heading->text(QAccessible::Name).contains(QStringLiteral("Peter Otieno")),
                 qPrintable(heading->text(QAccessible::Name)));
        QVERIFY(w.harness->tap(QStringLiteral("Record savings")));
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
        ScreenHarness::settle();
        QVERIFY2(w.harness->find(QStringLiteral("Record savings")),
                 qPrintable(w.harness->names().join(", ")));
        // The sheet comes with this member chosen.
        auto* sheet = w.harness->topOverlay()->findChild<ContributionSheet*>();
        // An overlay alone would not do: it has to hold the sheet for contributions, whose fields
        // are read next.
        QVERIFY(sheet);
        // The id and the text shown are both checked, as a sheet could hold the right member and
        // show another, or the reverse.
        QCOMPARE(sheet->memberId(), std::optional<qint64>(w.idOf(QStringLiteral("M002"))));
        QVERIFY2(sheet->memberField()->currentText().contains(QStringLiteral("Peter Otieno")),
                 qPrintable(sheet->memberField()->currentText()));
        w.harness->screenshots(QStringLiteral("member-detail-record-sheet"));
    }

    // "Record savings" opened by keyboard and saved: the reload rebuilds the record, and the
    // focus is on the new page's "Record savings", on screen, not on the page that went.
    void theFocusSurvivesTheReloadAfterASave() {
        DetailWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(await(w.harness->container().future(lookupsProvider)).ok());
        QVERIFY(w.open(w.idOf(QStringLiteral("M002"))));
        ScreenHarness::settle();
        // The focus key names the control by its part in the page. It outlives the reload, while
        // the widget found here does not.
        QWidget* record = FocusKey::find(w.screen, QStringLiteral("member:record"));
        QVERIFY(record);
        // Focus and Space instead of a tap, because the focus has to stand on this button for the
        // page to have something to restore.
        record->setFocus(Qt::TabFocusReason);
        QTest::keyClick(record, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
        ScreenHarness::settle();
        auto* sheet = w.harness->topOverlay()->findChild<ContributionSheet*>();
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("800"));
        // Watches the old page: the pointer turns null when its scroll area is deleted, and this
        // proves that the record was really built again.
        const QPointer<QScrollArea> before = w.screen->scrollArea();
        const qsizetype toasts = w.harness->toastLog().size();
        QVERIFY(w.harness->tap(QStringLiteral("Save savings")));
        // Waits for a toast beyond those counted before the save, so an older one cannot end the
        // wait.
        QVERIFY(waitUntil([&] { return w.harness->toastLog().size() > toasts; }));
        QCOMPARE(w.harness->lastToast()->message, QStringLiteral("Savings recorded."));
        // Both have to be true before the focus is looked at: an open sheet would still hold it,
        // and the old page could still have it.
        VORIMO_TRY_VERIFY(w.harness->overlays().isEmpty() && !before);
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The key is compared and not the pointer, as the button with the focus belongs to the new
        // page.
        QCOMPARE(FocusKey::of(focus), QStringLiteral("member:record"));
        QVERIFY(focus->isVisible());
        QVERIFY(w.screen->isAncestorOf(focus));
    }

    // The same after the roles sheet: saved by keyboard, the record reloads and focus is on the
    // "Roles" action of the new page.
    void theFocusSurvivesTheReloadAfterTheRolesSheet() {
        DetailWorld w;
        // The admin is signed in here because the roles action depends on a right, which the tests
        // with the treasurer do not rely on.
        QVERIFY(w.signInLocal(QStringLiteral("admin")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M003"))));
        ScreenHarness::settle();
        QWidget* roles = FocusKey::find(w.screen, QStringLiteral("member:roles"));
        QVERIFY(roles);
        roles->setFocus(Qt::TabFocusReason);
        QTest::keyClick(roles, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
        ScreenHarness::settle();
        auto* sheet = w.harness->topOverlay()->findChild<RolesSheet*>();
        QVERIFY(sheet);
        ToggleRow* secretary = nullptr;
        for (ToggleRow* row : sheet->findChildren<ToggleRow*>()) {
            if (row->title() == QStringLiteral("Secretary"))
                secretary = row;
        }
        // The role has to be off at first, or the Space below would take it away and the wait for
        // it on the page would prove nothing.
        QVERIFY(secretary && !secretary->isChecked());
        secretary->setFocus(Qt::TabFocusReason);
        // Sent to the widget that has the focus after setFocus, which need not be the row itself
        // if the row passes the focus on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(secretary->isChecked());
        QWidget* save = w.harness->find(QStringLiteral("Save roles"));
        QVERIFY(save);
        const qsizetype toasts = w.harness->toastLog().size();
        save->setFocus(Qt::TabFocusReason);
        // Saved by key as well, so that no mouse click moves the focus at any point of the test.
        QTest::keyClick(save, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return w.harness->toastLog().size() > toasts; }));
        QCOMPARE(w.harness->lastToast()->message, QStringLiteral("Roles saved."));
        // The reload shows the new role.
        VORIMO_TRY_VERIFY(
            w.harness->overlays().isEmpty() &&
            w.harness->names().join(QStringLiteral(", ")).contains(QStringLiteral("Secretary")));
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // As after a saving, the control is recognised by its key: the action that opened the
        // sheet, on the page that was built anew.
        QCOMPARE(FocusKey::of(focus), QStringLiteral("member:roles"));
        QVERIFY(focus->isVisible());
        QVERIFY(w.screen->isAncestorOf(focus));
    }

    void rolesOpenTheRolesSheetForTheMember() {
        DetailWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("admin")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M003"))));
        QVERIFY(w.harness->tap(QStringLiteral("Roles")));
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
        ScreenHarness::settle();
        // The roles sheet of this member, not just some overlay.
        QVERIFY(w.harness->topOverlay()->findChild<RolesSheet*>());
        // The heading names the member, so a sheet opened for someone else would be noticed.
        QVERIFY2(w.harness->find(QStringLiteral("Roles of Amina Yusuf")),
                 qPrintable(w.harness->names().join(", ")));
        w.harness->screenshots(QStringLiteral("member-detail-roles-sheet"));
    }

    void withoutTheRolesRightThereIsNoRolesAction() {
        // The counterpart of rolesOpenTheRolesSheetForTheMember: a session that may view members
        // but not manage roles must find no such button.
        DetailWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canViewMembers")}));
        w.harness->server().on("GET", "/v1/members/10", FakeReply::success(profileJson(10, Json())));
        QVERIFY(w.open(10));
        QVERIFY(!w.harness->find(QStringLiteral("Roles")));
    }

    void emptyTabsSayWhatIsMissing() {
        DetailWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M003"))));
        // The record opens on the savings. The lines below then go through the tabs by index, each
        // with its own wording for having nothing to show.
        QCOMPARE(w.screen->tabs()->currentIndex(), 0);
        QCOMPARE(w.emptyTitleOnTab(0), QStringLiteral("No savings yet"));
        QCOMPARE(w.emptyTitleOnTab(1), QStringLiteral("No loans"));
        QCOMPARE(w.emptyTitleOnTab(2), QStringLiteral("No repayments"));
        QCOMPARE(w.emptyTitleOnTab(3), QStringLiteral("No fines - well done"));
        QCOMPARE(w.emptyTitleOnTab(4), QStringLiteral("No merry-go-round turn yet"));
    }

    void closedLoansAreListedAndOpenTheirDetail() {
        // Filled in by the lambda below through its reference. That runs inside DetailWorld's
        // constructor, so the id is known before the test goes on.
        qint64 closed = 0;
        DetailWorld w([&](GroupFixture& g) {
            g.loan(QStringLiteral("L001"), QStringLiteral("M001"), 5000, 500);
            // The extra values replace what the fixture would write by default; with this status
            // the second loan is closed while the first stays open.
            closed = g.loan(QStringLiteral("L002"), QStringLiteral("M001"), 3000, 300,
                            {{QStringLiteral("status"), QStringLiteral("Fully Paid")}});
        });
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        w.screen->tabs()->setCurrentIndex(1);
        ScreenHarness::settle();
        QWidget* page = w.screen->findChild<QWidget*>(QStringLiteral("tabPage1"));
        QVERIFY(page && page->isVisible());
        QVERIFY2(w.harness->find(QStringLiteral("L002")), qPrintable(w.harness->names().join(", ")));
        w.harness->screenshots(QStringLiteral("member-detail-loans"));
        // Tapped through the harness by the loan's code, so the card has to be on screen and not
        // merely built.
        QVERIFY(w.harness->tap(QStringLiteral("L002")));
        // The route ends in the id of the closed loan, so opening L001 by mistake would fail.
        QCOMPARE(w.router->stack().last(), QStringLiteral("/loan/") + QString::number(closed));
    }

    // The tabs other than the open one are built when first selected, and then show their rows
    // as if built with the page.
    void aTabBuiltWhenSelectedShowsItsRows_data() {
        // Each row names something that appears in that tab alone: a loan's code, a repayment's
        // code, or an amount as it is shown, such as 9000 written as KES 9,000.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("row");
        QTest::newRow("loans") << "Loans" << 1 << "L001";
        QTest::newRow("repayments") << "Repayments" << 2 << "RP-77";
        QTest::newRow("fines") << "Fines" << 3 << "KES 250";
        QTest::newRow("turns") << "Turns" << 4 << "KES 9,000";
    }
    void aTabBuiltWhenSelectedShowsItsRows() {
        QFETCH(QString, tab);
        QFETCH(int, index);
        QFETCH(QString, row);
        DetailWorld w([](GroupFixture& g) {
            g.loan(QStringLiteral("L001"), QStringLiteral("M001"), 5000, 500);
            // Its own code is given, so that the row can be looked for by a text the test knows.
            g.repayment(QStringLiteral("L001"), 700, QDate(2025, 6, 1), {{QStringLiteral("code"), "RP-77"}});
            g.fine(QStringLiteral("M001"), 250);
            g.payout(QStringLiteral("M001"), 9000);
        });
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        const QString pageName = QStringLiteral("tabPage%1").arg(index);
        // Neither the page nor its row may exist before the tab is chosen; otherwise the test
        // would not be about a page built late.
        QVERIFY(!w.screen->findChild<QWidget*>(pageName));
        QVERIFY(!w.harness->find(row));
        QWidget* page = w.openTab(tab, index);
        QVERIFY(page);
        VORIMO_TRY_VERIFY(w.harness->find(row) != nullptr);
        // The row could also be found elsewhere on the record, so it has to lie inside the page of
        // this tab.
        QVERIFY(page->isAncestorOf(w.harness->find(row)));
        // The savings, built with the page, give way to it.
        QVERIFY(!w.screen->findChild<QWidget*>(QStringLiteral("tabPage0"))->isVisible());
    }

    // A page built after the record was shown sits where it would have been for the keyboard:
    // right after the tab strip and after its pinned copy, forwards and backwards.
    void aTabBuiltWhenSelectedKeepsTheTabOrder() {
        DetailWorld w(
            [](GroupFixture& g) {
                // The savings make the first tab long enough to scroll until the strip is pinned.
                memberDetailYearOfSavings(g);
                // Eight loans make the second tab long as well, so the strip stays pinned after
                // the switch; aShortTabChosenOnThePinnedCopyKeepsTheFocus shows what happens
                // without them.
                for (int i = 1; i <= 8; ++i)
                    g.loan(QStringLiteral("L00%1").arg(i), QStringLiteral("M001"), 1000.0 * i, 100);
            },
            QSize(420, 700));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        ScreenHarness::settle();
        // Pinned first, so that the pinned copy exists before the loans are built.
        QScrollBar* bar = w.screen->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        ScreenHarness::settle();
        QVERIFY(w.screen->isStripPinned());
        auto* pinned = w.screen->findChild<PillTabs*>(QStringLiteral("pinnedTabs"));
        QVERIFY(pinned);
        // Clicked on the copy, whose tabs stand in the same order as the strip's, so position 1 is
        // Loans.
        QTest::mouseClick(pinned->tabs().at(1), Qt::LeftButton);
        ScreenHarness::settle();
        QCOMPARE(w.screen->tabs()->currentIndex(), 1);
        QVERIFY(w.screen->isStripPinned());
        auto* page = w.screen->findChild<QWidget*>(QStringLiteral("tabPage1"));
        QVERIFY(page && page->isVisible());
        QList<QWidget*> stops;
        for (QWidget* child : page->findChildren<QWidget*>())
            if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                stops << child;
        // findChildren returns the order of the object tree, while the keyboard should follow the
        // eye, so the stops are put in order from top to bottom before they are compared.
        std::sort(stops.begin(), stops.end(), [page](QWidget* a, QWidget* b) {
            return a->mapTo(page, QPoint(0, 0)).y() < b->mapTo(page, QPoint(0, 0)).y();
        });
        // One stop for each loan. A card with a second stop inside it would make the count, and
        // the steps below, wrong.
        QCOMPARE(stops.size(), 8);
        // From the pinned copy, where the click left the focus, Tab goes on into the page.
        PillTab* pinnedLast = pinned->tabs().last();
        pinnedLast->setFocus(Qt::TabFocusReason);
        QVERIFY(pinnedLast->hasFocus());
        // The last tab is the one next to the page in the order, so a single Tab has to reach the
        // first card with no stop in between.
        QTest::keyClick(pinnedLast, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stops[0]);
        PillTab* lastTab = nullptr;
        // The page has the strip and its copy; whichever is not the copy is the strip.
        for (PillTabs* strip : w.screen->findChildren<PillTabs*>())
            if (strip != pinned)
                lastTab = strip->tabs().last();
        QVERIFY(lastTab && lastTab->isVisible());
        lastTab->setFocus(Qt::TabFocusReason);
        QVERIFY(lastTab->hasFocus());
        QTest::keyClick(lastTab, Qt::Key_Tab);
        // The same first card as from the copy: both strips have to lead into the page that was
        // built after them.
        QCOMPARE(QApplication::focusWidget(), stops[0]);
        QTest::keyClick(stops[0], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stops[1]);
        // Shift goes with Backtab because that is what a keyboard sends for Shift and Tab
        // together.
        QTest::keyClick(stops[1], Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), stops[0]);
        QTest::keyClick(stops[0], Qt::Key_Backtab, Qt::ShiftModifier);
        // Backwards from the first card leads to the strip's last tab, so the new page is tied
        // into the order on both sides.
        QCOMPARE(QApplication::focusWidget(), lastTab);
    }

    // The record's lists of savings, repayments, fines and turns are one Tab stop each, read
    // row by row with the arrow keys, Home and End, like the savings tab; Tab leaves the list.
    void theRecordListsAreReadByArrows_data() {
        // The loans are left out, since they are cards with a stop each and not one list;
        // eachTabNamesItsList counts no list there.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("index");
        QTest::newRow("savings") << "Savings" << 0;
        QTest::newRow("repayments") << "Repayments" << 2;
        QTest::newRow("fines") << "Fines" << 3;
        QTest::newRow("turns") << "Turns" << 4;
    }
    void theRecordListsAreReadByArrows() {
        QFETCH(QString, tab);
        QFETCH(int, index);
        DetailWorld w([](GroupFixture& g) {
            g.loan(QStringLiteral("L001"), QStringLiteral("M001"), 50000, 500);
            // Nine rows for each list, each with an amount of its own, so that two rows never read
            // the same. The repayments come to 6,345 in total, well below the loan of 50,000.
            for (int i = 1; i <= 9; ++i) {
                g.contribution(QStringLiteral("M001"), i, 1000 + i, QDate(2025, i, 3));
                g.repayment(QStringLiteral("L001"), 700 + i, QDate(2025, i, 1),
                            {{QStringLiteral("code"), QStringLiteral("RP-%1").arg(i)}});
                g.fine(QStringLiteral("M001"), 200 + i);
                g.payout(QStringLiteral("M001"), 9000 + i);
            }
        });
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        QWidget* page = w.openTab(tab, index);
        QVERIFY(page);
        PillTab* pill = w.pill(tab);
        LazyColumn* list = nullptr;
        // The list is assigned inside the condition, so each try looks for it again. It also has
        // to have built a row, as a list that builds its rows when needed can exist with none.
        VORIMO_TRY_VERIFY((list = page->findChild<LazyColumn*>()) && list->builtCount() > 0);
        QCOMPARE(list->count(), 9);
        // Gives the row that holds the focus, or a negative number when the focus is outside the
        // list; the loop and the last check rely on that.
        const auto rowNow = [list] { return list->rowOf(QApplication::focusWidget()); };
        const auto readNow = [] {
            // What a reader would say for the focused widget, or an empty string if it has nothing
            // to say.
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            return read ? read->text(QAccessible::Name) : QString();
        };

        pill->setFocus(Qt::TabFocusReason);
        // Tab is pressed until the focus is in the list, six times at most, because the tabs that
        // follow the pill in the strip may be stops of their own.
        for (int i = 0; i < 6 && rowNow() < 0; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(rowNow(), 0);
        QVERIFY(!readNow().isEmpty());
        const QString first = readNow();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(rowNow(), 1);
        // A changed row number is not enough: the reader has to be given other words too.
        QVERIFY(readNow() != first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        // Rows count from 0, so the last of nine is 8.
        QCOMPARE(rowNow(), 8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(rowNow(), 7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(rowNow(), 0);
        // Back on the first row the reader has to hear the same words as at the start.
        QCOMPARE(readNow(), first);
        // One Tab stop: the next Tab leaves the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(rowNow(), -1);
    }

    // A screen reader meets each record list under its tab's name, as the other screens' lists
    // under their heading; the loans are cards, each a control, and no list stands unnamed there.
    void eachTabNamesItsList_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("index");
        // How many lists a reader should find in the tab: one, or none for the loans.
        QTest::addColumn<int>("lists");
        QTest::newRow("savings") << "Savings" << 0 << 1;
        QTest::newRow("loans") << "Loans" << 1 << 0;
        QTest::newRow("repayments") << "Repayments" << 2 << 1;
        QTest::newRow("fines") << "Fines" << 3 << 1;
        QTest::newRow("turns") << "Turns" << 4 << 1;
    }
    void eachTabNamesItsList() {
        QFETCH(QString, tab);
        QFETCH(int, index);
        QFETCH(int, lists);
        DetailWorld w([](GroupFixture& g) {
            g.loan(QStringLiteral("L001"), QStringLiteral("M001"), 5000, 500);
            g.contribution(QStringLiteral("M001"), 3, 1000, QDate(2025, 3, 3));
            g.repayment(QStringLiteral("L001"), 700, QDate(2025, 6, 1), {{QStringLiteral("code"), "RP-77"}});
            g.fine(QStringLiteral("M001"), 250);
            g.payout(QStringLiteral("M001"), 9000);
        });
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        QWidget* page = w.openTab(tab, index);
        QVERIFY(page);
        QStringList names;
        // Goes through the page's widgets and keeps those that present themselves as a list, so
        // one without a name would stand in names as an empty string and fail.
        for (QWidget* child : page->findChildren<QWidget*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            if (face && face->role() == QAccessible::List)
                names << face->text(QAccessible::Name);
        }
        // Builds the expected list by repeating the tab's name: a count of 1 gives one entry,
        // "Savings" for example, and a count of 0 gives an empty list.
        QCOMPARE(names, QStringList(lists, tab));
    }

    // The loans tab's cards enter, one after another, the first time the tab is shown; a reload
    // that rebuilds the tab shows the new cards without playing it again.
    void theLoanCardsEnterOnce() {
        DetailWorld w([](GroupFixture& g) {
            g.loan(QStringLiteral("L001"), QStringLiteral("M001"), 5000, 500);
            g.loan(QStringLiteral("L002"), QStringLiteral("M001"), 3000, 300);
        });
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        // Made before the page opens, so that the cards' entry is driven by step and not by real
        // time, which could have run out before the first check.
        test::AnimationStepper clock;
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        QTest::mouseClick(w.pill(QStringLiteral("Loans")), Qt::LeftButton);
        // Looks for the page and its cards anew on each call, because the reload further down
        // replaces both.
        const auto loanCards = [&] {
            QWidget* page = w.screen->findChild<QWidget*>(QStringLiteral("tabPage1"));
            return page ? page->findChildren<LoanTile*>() : QList<LoanTile*>();
        };
        VORIMO_TRY_COMPARE(loanCards().size(), 2);
        // A small first step, at which the entry has begun and no card has reached full opacity.
        clock.step(16);
        for (LoanTile* card : loanCards()) {
            QVERIFY(MotionEffect::on(card));
            QVERIFY(MotionEffect::on(card)->opacity() < 1.0);
        }
        clock.step(1000);
        // A card has finished either when its effect has been taken off or when the effect is left
        // at full opacity; both look the same on screen.
        for (LoanTile* card : loanCards())
            QVERIFY(!MotionEffect::on(card) || MotionEffect::on(card)->opacity() == 1.0);

        // Kept to see the old tab go. Three cards alone would not tell whether the tab was built
        // again.
        const QPointer<QWidget> firstPage = w.screen->findChild<QWidget*>(QStringLiteral("tabPage1"));
        w.group.loan(QStringLiteral("L003"), QStringLiteral("M001"), 2000, 200);
        refreshChama(w.harness->container());
        VORIMO_TRY_VERIFY(!firstPage && loanCards().size() == 3);
        // The same step at which the cards were still faded the first time; now they have to be
        // fully shown already.
        clock.step(16);
        for (LoanTile* card : loanCards())
            QVERIFY(!MotionEffect::on(card) || MotionEffect::on(card)->opacity() == 1.0);
    }

    void aFailedLoadShowsTheErrorAndRetries() {
        DetailWorld w;
        QVERIFY(w.signInServer({}));
        w.harness->server().on("GET", "/v1/members/10",
                               FakeReply::failure(QStringLiteral("No such member"), 404));
        // True for the error too, since open waits for the load to end and not for it to succeed.
        QVERIFY(w.open(10));
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Error);
        QVERIFY(w.screen->findChild<ErrorState*>());
        // The reply is replaced before the tap, so the retry meets the member and not the first
        // answer again.
        w.harness->server().on("GET", "/v1/members/10", FakeReply::success(profileJson(10, Json())));
        QVERIFY(w.harness->tap(QStringLiteral("Try again")));
        QVERIFY(waitUntil([&] { return w.screen->body()->showing() == AsyncViewBase::Showing::Data; }));
    }

    // On Back of the empty bar over the error, the keyboard user stays on Back when the record
    // comes: the record's own, in its bar.
    void theFocusStaysOnBackWhenTheRecordComes() {
        DetailWorld w;
        QVERIFY(w.signInServer({}));
        w.harness->server().on("GET", "/v1/members/10",
                               FakeReply::failure(QStringLiteral("No such member"), 404));
        QVERIFY(w.open(10));
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Error);
        QWidget* back = FocusKey::find(w.screen, QStringLiteral("member:back"));
        QVERIFY(back && back->isVisible());
        back->setFocus(Qt::TabFocusReason);
        QVERIFY(back->hasFocus());
        w.harness->server().on("GET", "/v1/members/10", FakeReply::success(profileJson(10, Json())));
        // Reloads through the provider and not by "Try again", as a tap on another control could
        // take the focus off Back.
        w.harness->container().refresh(memberProfileProvider(10));
        VORIMO_TRY_COMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Data);
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        // The old button is compared by address alone and not used again, because it may have gone
        // with the bar it stood in.
        QVERIFY(focus && focus != back);
        QCOMPARE(FocusKey::of(focus), QStringLiteral("member:back"));
        QVERIFY(focus->isVisible());
        // Being somewhere on the page is not enough; this Back has to sit in the bar of the loaded
        // record.
        QVERIFY(w.screen->bar()->isAncestorOf(focus));
    }

    void aReloadKeepsTheProfileAndItsTab() {
        // A single saving, and nothing is written afterwards, so the reload brings back the
        // profile as it was.
        DetailWorld w(
            [](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 1, 1500, QDate(2026, 1, 5)); });
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        w.screen->tabs()->setCurrentIndex(3);
        refreshChama(w.harness->container());
        ScreenHarness::settle();
        // Checked without waiting for the reload to end: the record stays on screen in the
        // meantime and no placeholder takes its place.
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Data);
        // The tab is looked at after the load has finished, because the arriving profile is what
        // could have reset it.
        QVERIFY(waitUntil([&] {
            return !w.harness->container().read(memberProfileProvider(w.screen->memberId())).isLoading();
        }));
        QCOMPARE(w.screen->tabs()->currentIndex(), 3);
    }

    // A changed profile rebuilds the record where the officer was: the same tab, built again
    // with the new rows, and the same scroll position.
    void aChangedProfileKeepsTheTabAndTheScroll() {
        DetailWorld w(
            [](GroupFixture& g) {
                // Ten fines give the tab enough height to scroll at this size.
                for (int i = 1; i <= 10; ++i)
                    g.fine(QStringLiteral("M001"), 250);
            },
            QSize(420, 700));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        w.screen->tabs()->setCurrentIndex(3);
        ScreenHarness::settle();
        w.screen->scrollArea()->verticalScrollBar()->setValue(120);
        ScreenHarness::settle();
        // Read back and not taken to be 120, as a scroll bar cuts a value down to its range; the
        // next line makes sure that the page has moved at all.
        const int scrolled = w.screen->scrollArea()->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        QPointer<QScrollArea> before = w.screen->scrollArea();
        // An amount that no other fine has, so finding KES 400 shows that the rows are new ones.
        w.group.fine(QStringLiteral("M001"), 400);
        refreshChama(w.harness->container());
        // The old scroll area has to be gone first; until then the tab and position read below
        // would be those of the page before the reload.
        VORIMO_TRY_VERIFY(!before);
        VORIMO_TRY_VERIFY(w.harness->find(QStringLiteral("KES 400")) != nullptr);
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Data);
        QCOMPARE(w.screen->tabs()->currentIndex(), 3);
        QVERIFY(w.harness->find(QStringLiteral("KES 250")));
        // Here the same pixel is right, as the fines tab was scrolled by a short way;
        // aReloadKeepsTheRowInView covers a list scrolled among its rows.
        QCOMPARE(w.screen->scrollArea()->verticalScrollBar()->value(), scrolled);
    }

    // A reload puts the officer back at the same row of the open tab, not at the same pixel: a
    // saving that lands above it moves every row below, and the row read stays where it was.
    void aReloadKeepsTheRowInView() {
        DetailWorld w(
            [](GroupFixture& g) {
                // Two years of savings, one a month: i = 0 falls in January 2023 and i = 13 in
                // February 2024, with amounts from 1,000 to 1,023.
                for (int i = 0; i < 24; ++i)
                    g.contribution(QStringLiteral("M001"), i % 12 + 1, 1000 + i,
                                   QDate(2023 + i / 12, i % 12 + 1, 3));
            },
            QSize(420, 700));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        ScreenHarness::settle();
        // Asks for the list afresh each time, since the one found before the reload is deleted
        // with its page.
        const auto savings = [&]() -> LazyColumn* {
            QWidget* page = w.screen->findChild<QWidget*>(QStringLiteral("tabPage0"));
            return page ? page->findChild<LazyColumn*>() : nullptr;
        };
        QVERIFY(savings());
        QScrollBar* bar = w.screen->scrollArea()->verticalScrollBar();
        // Half way down, so that there are rows above the view for the new saving to push and rows
        // below it to scroll into.
        bar->setValue(bar->maximum() / 2);
        ScreenHarness::settle();
        // The place is a row and its offset in the view. The index must be above 0, or no row
        // would lie above it.
        const LazyColumn::RowPlace place = savings()->placeInView();
        QVERIFY(place.index > 0);
        // The key stays with the saving when its index changes, so it can find the same row in the
        // new list.
        const QString key = savings()->keyOf(place.index);
        QVERIFY(!key.isEmpty());
        const int scrolled = bar->value();

        const QPointer<QScrollArea> before = w.screen->scrollArea();
        // The newest saving comes first: every row moves down by one.
        w.group.contribution(QStringLiteral("M001"), 1, 777, QDate(2026, 1, 5));
        refreshChama(w.harness->container());
        VORIMO_TRY_VERIFY(!before && w.screen->scrollArea());
        // 24 savings and the new one. Waiting for the count makes sure that the list compared is
        // the reloaded one.
        VORIMO_TRY_VERIFY(savings() && savings()->count() == 25);
        ScreenHarness::settle();
        // One row was put in front, so the same saving now stands one further down.
        QCOMPARE(savings()->indexOfKey(key), place.index + 1);
        const LazyColumn::RowPlace now = savings()->placeInView();
        QCOMPARE(savings()->keyOf(now.index), key);
        // With the same row and the same offset the officer sees the line exactly where it was.
        QCOMPARE(now.offset, place.offset);
        // The row has moved down by the height of the one above it, so the scroll value has to
        // grow to keep it in place. The bar is asked for again because the earlier one belonged to
        // the old scroll area.
        QVERIFY(w.screen->scrollArea()->verticalScrollBar()->value() > scrolled);
    }

    // One collapsing header: the gradient 300 high under a see-through bar at the top, the navy
    // bar 56 high with the name once scrolled; the name is on screen once, never twice.
    void theHeaderCollapsesIntoTheBar() {
        DetailWorld w(memberDetailYearOfSavings, QSize(420, 700));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        ScreenHarness::settle();
        QScrollArea* scroll = w.screen->scrollArea();
        QWidget* bar = w.screen->bar();
        QVERIFY(bar);
        // Compared in global coordinates because the two have different parents: the bar lies over
        // the top left corner of the scrolling area and does not push it down.
        QCOMPARE(bar->mapToGlobal(QPoint(0, 0)), scroll->viewport()->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(bar->height(), MemberDetailScreen::kCollapsedHeight);
        QCOMPARE(w.screen->headerExtent(), MemberDetailScreen::kExpandedHeight);
        QCOMPARE(w.screen->header()->height(), MemberDetailScreen::kExpandedHeight);
        // At the top the bar is already at its full height but entirely see-through, so the header
        // shows beneath it.
        QCOMPARE(w.screen->barOpacity(), 0.0);
        // The header's content starts 48 below its top (inside the header's own margin of 12).
        auto* avatar = w.screen->header()->findChild<InitialsAvatar*>();
        QVERIFY(avatar);
        // The offset keeps the avatar clear of the bar that lies over the header's upper part.
        QVERIFY(avatar->mapTo(w.screen->header(), QPoint(0, 0)).y() >= MemberDetailScreen::kHeaderContentTop);
        // The name is the header's alone while it shows: the bar's title comes in with the navy.
        QVERIFY(w.screen->findChild<ElidedLabel*>(QStringLiteral("memberTitle")));
        w.harness->screenshots(QStringLiteral("member-detail-expanded"));

        QScrollBar* vertical = scroll->verticalScrollBar();
        vertical->setValue(100);
        ScreenHarness::settle();
        // The header gives up one pixel for each one scrolled: 300 less 100 leaves 200.
        QCOMPARE(w.screen->headerExtent(), MemberDetailScreen::kExpandedHeight - 100);
        QVERIFY(w.screen->barOpacity() < 1.0);
        vertical->setValue(vertical->maximum());
        ScreenHarness::settle();
        // Past that the extent stops at the bar's height, however much further the page is
        // scrolled.
        QCOMPARE(w.screen->headerExtent(), MemberDetailScreen::kCollapsedHeight);
        QCOMPARE(w.screen->barOpacity(), 1.0);
        QVERIFY(w.screen->isStripPinned());
        auto* pinned = w.screen->findChild<QWidget*>(QStringLiteral("pinnedTabs"));
        // The pinned copy's holder starts where the bar ends, so neither covers the other.
        QCOMPARE(pinned->parentWidget()->geometry().top(), MemberDetailScreen::kCollapsedHeight);
        w.harness->screenshots(QStringLiteral("member-detail-collapsed"));
    }

    // "Refresh my access" changes what the officer may do while the record is open: the roles
    // action and the quick actions follow at once.
    void rightsChangeUnderAnOpenRecord() {
        DetailWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canViewMembers")}));
        // A phone number is sent so that Call is on offer, an action that the changes of rights
        // below must leave alone.
        w.harness->server().on("GET", "/v1/members/10",
                               FakeReply::success(profileJson(10, Json("0712345678"))));
        QVERIFY(w.open(10));
        QCOMPARE(w.screen->body()->showing(), AsyncViewBase::Showing::Data);
        QVERIFY(!w.harness->find(QStringLiteral("Roles")));
        QVERIFY(!w.harness->find(QStringLiteral("Record savings")));
        QVERIFY(!w.harness->find(QStringLiteral("M-Pesa request")));

        // The new rights wait on the server until the refresh asks for them. The member's reply is
        // not touched, so what changes on the page comes from the session.
        w.harness->server().on("GET", "/v1/auth/me",
                               FakeReply::success(memberDetailServerMe(
                                   {QStringLiteral("canViewMembers"), QStringLiteral("canManageRoles"),
                                    QStringLiteral("canRecordContributions")})));
        AuthController& auth = w.harness->container().notifier(authControllerProvider);
        QVERIFY(await(auth.refreshProfile()).ok());
        QVERIFY(vorimo::test::waitUntil([&] { return w.harness->find(QStringLiteral("Roles")) != nullptr; }));
        QVERIFY(vorimo::test::waitUntil(
            [&] { return w.harness->find(QStringLiteral("Record savings")) != nullptr; }));
        // Not waited for, as it comes with the same right as "Record savings", which has been
        // found just before.
        QVERIFY(w.harness->find(QStringLiteral("M-Pesa request")));
        QVERIFY(vorimo::test::waitUntil([&] { return w.harness->find(QStringLiteral("Call")) != nullptr; }));

        w.harness->server().on("GET", "/v1/auth/me",
                               FakeReply::success(memberDetailServerMe({QStringLiteral("canViewMembers")})));
        // The way back: with the first set of rights again the added actions have to go from the
        // open page, while Call stays.
        QVERIFY(await(auth.refreshProfile()).ok());
        QVERIFY(vorimo::test::waitUntil([&] { return !w.harness->find(QStringLiteral("Roles")); }));
        QVERIFY(vorimo::test::waitUntil([&] { return !w.harness->find(QStringLiteral("Record savings")); }));
        QVERIFY(!w.harness->find(QStringLiteral("M-Pesa request")));
        QVERIFY(vorimo::test::waitUntil([&] { return w.harness->find(QStringLiteral("Call")) != nullptr; }));
    }

    // A wheel scroll that pins the strip takes a focused tab along to the pinned copy: shown,
    // in view, drawn, and taking the keys; scrolled back, the focus is on the strip again.
    void aWheelScrollTakesTheFocusedTabToThePinnedCopy() {
        DetailWorld w(
            [](GroupFixture& g) {
                // Savings to scroll far enough to pin the strip, and loans so that the second tab
                // is long enough to keep it pinned.
                memberDetailYearOfSavings(g);
                for (int i = 1; i <= 8; ++i)
                    g.loan(QStringLiteral("L00%1").arg(i), QStringLiteral("M001"), 1000.0 * i, 100);
            },
            QSize(420, 700));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        ScreenHarness::settle();
        PillTab* savings = w.pill(QStringLiteral("Savings"));
        QVERIFY(savings);
        savings->setFocus(Qt::TabFocusReason);
        // An empty string means that the focused widget has no fault; checked before scrolling, so
        // that a later fault comes from the move to the copy.
        QVERIFY(focusFault().isEmpty());
        QWidget* viewport = w.screen->scrollArea()->viewport();
        // One notch at a time, 120 units with a minus sign for down, until the strip is pinned.
        // The limit of 20 ends the loop on a page that never gets there.
        for (int i = 0; i < 20 && !w.screen->isStripPinned(); ++i) {
            turnWheel(viewport, WheelTurn{QPoint(0, -120), QPoint(), 0, Qt::NoScrollPhase, Qt::NoModifier});
            ScreenHarness::settle();
        }
        QVERIFY(w.screen->isStripPinned());
        auto* pinned = w.screen->findChild<PillTabs*>(QStringLiteral("pinnedTabs"));
        QVERIFY(pinned);
        // The focus has to move from the strip's first tab to the copy's first tab, the same
        // choice on the widget that is now in view.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pinned->tabs().at(0)));
        QString fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Below the bar, not under it.
        QVERIFY(QApplication::focusWidget()->mapTo(viewport, QPoint(0, 0)).y() >=
                MemberDetailScreen::kCollapsedHeight);

        // The keys act on the copy: Right selects Loans there, and the strip stays pinned.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(w.screen->tabs()->currentIndex(), 1);
        ScreenHarness::settle();
        QVERIFY(w.screen->isStripPinned());
        // The focus goes along with the selection and stays on the copy; it must not fall back to
        // the strip, which is scrolled out of view.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pinned->tabs().at(1)));
        fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // Back at the top the strip is on screen again, and so is the focus on it.
        for (int i = 0; i < 40 && w.screen->scrollArea()->verticalScrollBar()->value() > 0; ++i) {
            // The same notch with a plus sign scrolls up. The loop goes on to 0, the very top,
            // where the strip has its own place again.
            turnWheel(viewport, WheelTurn{QPoint(0, 120), QPoint(), 0, Qt::NoScrollPhase, Qt::NoModifier});
            ScreenHarness::settle();
        }
        QVERIFY(!w.screen->isStripPinned());
        QWidget* focus = QApplication::focusWidget();
        // The copy's Loans tab had the focus; a pointer still equal to it would mean that the
        // focus stayed on the copy after it was unpinned.
        QVERIFY(focus && focus != pinned->tabs().at(1));
        // If something other than a tab has the focus, the comparison is made with an empty string
        // and fails, without reading a label through a null pointer.
        QCOMPARE(qobject_cast<PillTab*>(focus) ? qobject_cast<PillTab*>(focus)->label() : QString(),
                 QStringLiteral("Loans"));
        fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A tab chosen on the pinned copy whose page is too short to keep it pinned: the focus
    // comes back to the strip, on that tab, shown.
    void aShortTabChosenOnThePinnedCopyKeepsTheFocus() {
        // The member has savings but no loans, so the second tab holds just its empty state and
        // the page becomes short when it is chosen.
        DetailWorld w(memberDetailYearOfSavings, QSize(420, 700));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        ScreenHarness::settle();
        w.pill(QStringLiteral("Savings"))->setFocus(Qt::TabFocusReason);
        QScrollBar* bar = w.screen->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        ScreenHarness::settle();
        QVERIFY(w.screen->isStripPinned());
        auto* pinned = w.screen->findChild<PillTabs*>(QStringLiteral("pinnedTabs"));
        // The scroll alone has moved the focus to the copy, here by the scroll bar where the wheel
        // test turns the wheel.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pinned->tabs().at(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        ScreenHarness::settle();
        QCOMPARE(w.screen->tabs()->currentIndex(), 1);
        // The short page cannot be scrolled as far as before, so the strip comes back into view
        // and the copy is no longer needed.
        QVERIFY(!w.screen->isStripPinned());
        auto* focus = qobject_cast<PillTab*>(QApplication::focusWidget());
        // On failure the class of the widget that has the focus is printed, or "none" if nothing
        // has it.
        QVERIFY2(focus, QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                    : "none");
        QCOMPARE(focus->label(), QStringLiteral("Loans"));
        // The copy has a Loans tab too, so the label alone would not show which of the two has the
        // focus.
        QVERIFY(!pinned->isAncestorOf(focus));
        const QString fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void theStripPinsWhenTheHeaderHasGone() {
        DetailWorld w(memberDetailYearOfSavings, QSize(420, 700));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        QVERIFY(w.open(w.idOf(QStringLiteral("M001"))));
        ScreenHarness::settle();
        // Checked before the scroll as well, so that a strip pinned from the start does not pass.
        QVERIFY(!w.screen->isStripPinned());
        QScrollBar* bar = w.screen->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        ScreenHarness::settle();
        QVERIFY(w.screen->isStripPinned());
        w.harness->screenshot(QStringLiteral("member-detail-pinned"));
        // Pinning has to be undone by scrolling back, and not happen just once.
        bar->setValue(0);
        ScreenHarness::settle();
        QVERIFY(!w.screen->isStripPinned());
    }

    void looks() {
        // The brightness is fixed when the world is built, so each look gets a world of its own,
        // with the same member and saving, and its pictures go under separate names.
        for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            DetailWorld w(
                [](GroupFixture& g) { g.contribution(QStringLiteral("M002"), 1, 1500, QDate(2026, 1, 5)); },
                QSize(420, 860), brightness);
            QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
            QVERIFY(w.open(w.idOf(QStringLiteral("M002"))));
            w.harness->screenshots(brightness == Brightness::Light
                                       ? QStringLiteral("member-detail")
                                       : QStringLiteral("member-detail-darkstart"));
        }
    }
};

// Brings main and the application object for this test alone; the moc output of the class above
// has to be included after it, as the class has no header.
QTEST_MAIN(TestMemberDetailScreen)
#include "TestMemberDetailScreen.moc"
