/*
 * Drives the users screen and its add and edit sheet against a fake server and checks what is
 * shown, what is sent and what is left alone. Each test that needs a screen builds its own
 * UsersWorld, signs in, registers the replies and then opens the page, in that order, because
 * opening is what fetches the list. Sheets are opened by tapping visible text and are saved by
 * calling the sheet directly. Results are read from the widgets, from the toasts and from the
 * server's request log. Tests that expect no request wait for the network to go quiet before
 * counting, since a stray request could otherwise arrive after the check.
 */
#include "session/server/GroupUsersProvider.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/session/SessionFixture.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/TypeInto.h"
#include "ui/account/UserSheet.h"
#include "ui/account/UsersScreen.h"
#include "ui/blocks/AsyncViewBase.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/routing/Router.h"
#include "ui/sheets/SaveButton.h"
#include "ui/views/EmptyState.h"
#include "ui/views/ErrorState.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/StatusPill.h"
#include <QAccessible>
#include <QApplication>

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kUsersPassword = QStringLiteral("Secret123");

// Puts the given users beside a fixed role list, the shape the screen reads from one GET. The
// three roles differ in which keys they carry: Member has a name only, so the list must also cope
// with a missing description. The add test relies on Member being here, as a new user starts with
// it chosen.
Json usersAnswer(const Json& users) {
    Json roles = Json::array(
        {Json::object(
             {{"name", "Administrator"}, {"description", "Runs the group"}, {"isAdministrative", true}}),
         Json::object({{"name", "Treasurer"}, {"description", ""}}), Json::object({{"name", "Member"}})});
    return Json::object({{"users", users}, {"roles", roles}});
}

// Each user covers a different shape, and several tests depend on the exact values. Ann is both
// inactive and locked, Ben has his lock as text and a phone but no isActive, and Cate has only a
// user name and an oid. Adding or removing one also breaks the "3 users" subtitle.
Json threeUsers() {
    return Json::array({
        Json::object({{"name", "Ann Wairimu"},
                      {"userName", "ann@umoja.chama"},
                      {"roles", Json::array({"Administrator", "Member"})},
                      {"isActive", false},
                      {"isLockedOut", true},
                      {"oid", "u-1"}}),
        Json::object({{"name", "Ben Otieno"},
                      {"userName", "ben@umoja.chama"},
                      {"phone", "0712000000"},
                      {"roles", Json::array({"Treasurer"})},
                      {"isLockedOut", "TRUE"},
                      {"changePasswordOnFirstLogon", false},
                      {"oid", "u-2"}}),
        Json::object({{"userName", "cate@umoja.chama"}, {"oid", "u-3"}}),
    });
}

// The order of the members matters. The harness gets a pointer to group, and the router is built
// from the harness's container, so members are destroyed in reverse: router first, then harness,
// then group. Moving group below harness would leave that pointer dangling during teardown.
struct UsersWorld {
    explicit UsersWorld(Brightness brightness = Brightness::Light) {
        group.basicGroup();
        HarnessOptions options;
        options.group = &group;
        options.brightness = brightness;
        harness = std::make_unique<ScreenHarness>(std::move(options));
        router = std::make_unique<Router>(harness->container());
    }
    bool signInServer() { return harness->signInOnServer(meJson(QStringLiteral("ann@umoja.chama"), true)); }
    // Covers GET only. A test that saves has to register its own POST or PUT reply as well.
    void serveUsers(const Json& users) {
        harness->server().on("GET", "/v1/users", FakeReply::success(usersAnswer(users)));
    }
    // Returns true once the list has left its placeholder, whatever took its place: rows, the
    // empty state or an error. A test that cares which one it got has to check showing() itself.
    // Replies must be registered before this call.
    bool open() {
        screen = new UsersScreen(harness->container(), *router);
        harness->setPage(screen);
        harness->show();
        return waitUntil(
            [this] { return screen->listView()->showing() != AsyncViewBase::Showing::Placeholder; });
    }
    // Counts by path and not by method, so a POST to /v1/users raises the number just as a GET
    // does. The add test allows for that.
    int gets() const {
        return static_cast<int>(harness->server().requestsTo(QStringLiteral("/v1/users")).size());
    }
    // Taps the text, either a user's name or "Add user", and waits for an overlay. Gives null when
    // the tap finds nothing, when no overlay comes up in time, or when the overlay holds no
    // UserSheet, so callers verify the result before using it.
    UserSheet* openSheet(const QString& name) {
        if (!harness->tap(name))
            return nullptr;
        if (!waitUntil([this] { return harness->topOverlay() != nullptr; }))
            return nullptr;
        // Lets the overlay finish coming up before its children are searched and used.
        ScreenHarness::settle();
        return harness->topOverlay()->findChild<UserSheet*>();
    }
    bool closed() {
        return waitUntil([this] { return harness->overlays().isEmpty(); });
    }
    // An absent header gives an empty string, so a comparison fails with a readable message
    // instead of crashing on a null pointer.
    QString subtitle() {
        auto* header = screen->findChild<SectionHeader*>();
        return header && header->subtitleLabel() ? header->subtitleLabel()->text() : QString();
    }
    ListRow* row(const QString& name) { return harness->find<ListRow>(name); }

    GroupFixture group;
    std::unique_ptr<ScreenHarness> harness;
    std::unique_ptr<Router> router;
    // Clears itself when the widget is deleted, so it never points at a page that is gone.
    QPointer<UsersScreen> screen;
};

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. No state is kept in the class, so the tests do not depend on each other's
// order.
class TestUsersScreen final : public QObject {
    Q_OBJECT

private slots:
    // A local sign-in gives the screen no server to ask. It has to say so in the error state, hide
    // the add button and send nothing, rather than show an empty list that looks like a group
    // without users.
    void withoutAnAccountInterfaceTheConnectMessageShows() {
        UsersWorld w;
        QVERIFY(w.harness->signInLocal(w.group.tenant(), QStringLiteral("admin"), kUsersPassword));
        QVERIFY(w.open());
        QCOMPARE(w.screen->listView()->showing(), AsyncViewBase::Showing::Error);
        QVERIFY(w.harness->find(kConnectToManageUsers));
        QVERIFY(w.screen->addButton()->isHidden());
        QCOMPARE(w.gets(), 0);
    }

    void listsTheUsersWithTheirState() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        QVERIFY(w.open());
        QCOMPARE(w.subtitle(), QStringLiteral("3 users"));
        QVERIFY(!w.screen->addButton()->isHidden());
        // Inactive wins over locked; a text "TRUE" counts as true; absent flags are active, unlocked.
        QCOMPARE(w.row(QStringLiteral("Ann Wairimu"))->findChild<StatusPill*>()->label(),
                 QStringLiteral("Inactive"));
        QCOMPARE(w.row(QStringLiteral("Ben Otieno"))->findChild<StatusPill*>()->label(),
                 QStringLiteral("Locked"));
        // Cate has no name, so her user name stands in as the title the row is found by, and it is
        // still repeated in the subtitle. With no roles there is no second line.
        ListRow* cate = w.row(QStringLiteral("cate@umoja.chama"));
        QVERIFY(cate);
        // An active, unlocked user gets no pill at all, not one that says "Active".
        QVERIFY(!cate->findChild<StatusPill*>());
        QCOMPARE(cate->subtitleLabel()->text(), QStringLiteral("cate@umoja.chama"));
        // Two lines: the user name, then the roles joined with a comma in the order the server
        // sent them.
        QCOMPARE(w.row(QStringLiteral("Ann Wairimu"))->subtitleLabel()->text(),
                 QStringLiteral("ann@umoja.chama\nAdministrator, Member"));
        QVERIFY(w.harness->find(QStringLiteral("Administrator")));
        w.harness->screenshots(QStringLiteral("users"));
    }

    // Only 1 takes the singular; 0 is plural like 2.
    void counts_data() {
        QTest::addColumn<int>("users");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0 users";
        QTest::newRow("one") << 1 << "1 user";
        QTest::newRow("two") << 2 << "2 users";
    }
    void counts() {
        QFETCH(int, users);
        QFETCH(QString, text);
        QCOMPARE(UsersScreen::countText(users), text);
    }

    // An empty list is a success: the subtitle still counts, giving "0 users", and the empty state
    // stands where the rows would be.
    void noUsersShowsTheEmptyState() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(Json::array());
        QVERIFY(w.open());
        QCOMPARE(w.subtitle(), QStringLiteral("0 users"));
        auto* empty = w.screen->findChild<EmptyState*>();
        QVERIFY(empty);
        QCOMPARE(empty->titleLabel()->text(), QStringLiteral("No users yet"));
    }

    void aRefusalInASuccessfulAnswerIsAnError() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        // The failure is in the body while the HTTP status is a success, so a screen that looked
        // at the status alone would take this for a list. The server's own message has to reach
        // the user.
        w.harness->server().on("GET", "/v1/users", FakeReply::failure(QStringLiteral("Not your group")));
        QVERIFY(w.open());
        QCOMPARE(w.screen->listView()->showing(), AsyncViewBase::Showing::Error);
        QVERIFY(w.harness->find(QStringLiteral("Not your group")));
        QVERIFY(w.screen->addButton()->isHidden());
    }

    void thePullEndsAtOnce() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        QVERIFY(w.open());
        // Held back only after the page is open. Deferring earlier would leave open() waiting on
        // the placeholder for the first answer.
        w.harness->server().defer("GET", "/v1/users");
        QVERIFY(w.screen->listView()->startRefresh());
        ScreenHarness::settle();
        // The pull indicator is already gone although the request has not been answered; the
        // reload goes on without it.
        QVERIFY(!w.screen->listView()->isRefreshing());
        QVERIFY(waitUntil([&] { return w.harness->server().pendingCount() == 1; }));
        // An empty list is given so that the late answer can be told from the first: the subtitle
        // goes from "3 users" to "0 users" only if the reload is really applied.
        QVERIFY(w.harness->server().answerPending(FakeReply::success(usersAnswer(Json::array()))));
        QVERIFY(waitUntil([&] { return w.subtitle() == QStringLiteral("0 users"); }));
    }

    void addingAUser() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        // Same path as the list, another method, so both replies stand side by side.
        w.harness->server().on("POST", "/v1/users", FakeReply::success(Json::object({{"oid", "u-9"}})));
        QVERIFY(w.open());
        UserSheet* sheet = w.openSheet(QStringLiteral("Add user"));
        QVERIFY(sheet);
        QVERIFY(sheet->isNew());
        QCOMPARE(sheet->chosenRoles(), QStringList{QStringLiteral("Member")});
        // A new user has no active switch; it belongs to editing an existing one.
        QVERIFY(!sheet->activeSwitch());
        QVERIFY(sheet->changeOnFirstSwitch()->isChecked());
        w.harness->screenshots(QStringLiteral("users-add-sheet"));
        // The spaces around each value are deliberate. Email and name must be sent trimmed, while
        // the password must go out exactly as typed, since a space can be part of it.
        typeInto(sheet->emailField(), QStringLiteral("  dan@umoja.chama "), Typing::AfterDeleting);
        typeInto(sheet->nameField(), QStringLiteral(" Dan Kip "), Typing::AfterDeleting);
        typeInto(sheet->passwordField(), QStringLiteral(" pass1 "), Typing::AfterDeleting);
        // Taken before the save, so that both the POST and the reload after it are counted on top.
        const int before = w.gets();
        sheet->save();
        QVERIFY(w.closed());
        // This log holds the list's GETs too. The POST is read as the last entry here, right after
        // the sheet closes and before the wait for the reload below.
        const auto posts = w.harness->server().requestsTo(QStringLiteral("/v1/users"));
        const RecordedRequest& post = posts.last();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(QString::fromStdString(post.json.value("email", std::string())),
                 QStringLiteral("dan@umoja.chama"));
        QCOMPARE(QString::fromStdString(post.json.value("password", std::string())),
                 QStringLiteral(" pass1 "));
        QCOMPARE(QString::fromStdString(post.json.value("name", std::string())), QStringLiteral("Dan Kip"));
        // The phone was left empty: either no key or a null will do, but not an empty string.
        QVERIFY(!post.json.contains("phone") || post.json["phone"].is_null());
        QCOMPARE(post.json["roles"].dump(), std::string(R"(["Member"])"));
        QVERIFY(waitUntil([&] { return w.harness->lastToast().has_value(); }));
        QCOMPARE(w.harness->lastToast()->message, QStringLiteral("User added."));
        // The POST alone brings the count to before + 1, so only a further request, the reload of
        // the list, can take it past that. With before at 1, the wait ends at 3.
        QVERIFY(waitUntil([&] { return w.gets() > before + 1; }));
    }

    void theFormRefusesBeforeSending() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        QVERIFY(w.open());
        UserSheet* sheet = w.openSheet(QStringLiteral("Add user"));
        QVERIFY(sheet);
        // The starting count is taken with nothing under way, or a late request from opening the
        // page would look like one sent by the form.
        QVERIFY(networkQuiet());
        const qsizetype before = w.harness->server().requests().size();
        typeInto(sheet->emailField(), QStringLiteral("dan@umoja.chama"), Typing::AfterDeleting);
        typeInto(sheet->passwordField(), QStringLiteral("12345"), Typing::AfterDeleting);
        sheet->save();
        QCOMPARE(sheet->passwordField()->errorText(), QStringLiteral("At least 6 characters"));
        typeInto(sheet->passwordField(), QStringLiteral("123456"), Typing::AfterDeleting);
        // The sixth character puts the field right: its message goes at once.
        QCOMPARE(sheet->passwordField()->errorText(), QString());
        // A click toggles a chip, so only the selected ones are clicked; clicking them all would
        // choose the other roles.
        for (Chip* chip : sheet->roleChips())
            if (chip->isSelected())
                QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(sheet->chosenRoles().isEmpty());
        {
            // Heard at once: the line is a notification told to readers as it shows.
            AccessibleEventLog log;
            // The log must exist before the save, because the announcement is made as the line
            // appears and would be missed by one created afterwards.
            sheet->save();
            QCOMPARE(sheet->errorText(), QStringLiteral("Pick at least one role."));
            VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification,
                                      QStringLiteral("Pick at least one role.")));
        }
        // Trimmed, this is "a", which is not empty but still no email. The roles are still
        // unpicked here, yet the email field gets its own message.
        typeInto(sheet->emailField(), QStringLiteral(" a "), Typing::AfterDeleting);
        sheet->save();
        QCOMPARE(sheet->emailField()->errorText(), QStringLiteral("Enter the email they will sign in with"));
        // Counted once nothing is out: a save that got past the checks would be in the log.
        QVERIFY(networkQuiet());
        QCOMPARE(w.harness->server().requests().size(), before);
        // Names the request that must not exist, beside the total above, so a failure tells which
        // of the two went wrong.
        for (const RecordedRequest& r : w.harness->server().requests())
            QVERIFY(r.method != "POST" || r.path != QStringLiteral("/v1/users"));
        QVERIFY(w.harness->topOverlay());
    }

    // A refused save puts the focus on the first field with a message, where a reader hears its
    // label and message, as every sheet's refusal does.
    void aRefusedSaveFocusesTheFieldToFix() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        QVERIFY(w.open());
        UserSheet* sheet = w.openSheet(QStringLiteral("Add user"));
        QVERIFY(sheet);
        typeInto(sheet->emailField(), QStringLiteral("dan@umoja.chama"), Typing::AfterDeleting);
        typeInto(sheet->passwordField(), QStringLiteral("12345"), Typing::AfterDeleting);
        // Moves the focus away from the password field, which was typed into last. Without this
        // the check below could pass even if the refusal never moved the focus.
        sheet->saveButton()->setFocus(Qt::TabFocusReason);
        sheet->save();
        QCOMPARE(sheet->passwordField()->errorText(), QStringLiteral("At least 6 characters"));
        // The focus belongs on the line edit inside the field, not on the TextField around it, as
        // that is what takes keys and what a reader describes.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->passwordField()->editor()));
        QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                     ->text(QAccessible::Description),
                 QStringLiteral("At least 6 characters"));
    }

    void editingAUserSendsTheBodyInOrder() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        w.harness->server().on("PUT", "/v1/users/u-2", FakeReply::success(Json::object()));
        QVERIFY(w.open());
        UserSheet* sheet = w.openSheet(QStringLiteral("Ben Otieno"));
        QVERIFY(sheet);
        QVERIFY(!sheet->isNew());
        // The email is shown but cannot be changed, and the body sent below has no email key.
        QVERIFY(!sheet->emailField()->isEnabled());
        QCOMPARE(sheet->emailField()->text(), QStringLiteral("ben@umoja.chama"));
        QCOMPARE(sheet->chosenRoles(), QStringList{QStringLiteral("Treasurer")});
        // Ben's data says false here, so the stored value wins over the checked state a new user
        // starts with. His missing isActive, in contrast, counts as true.
        QVERIFY(!sheet->changeOnFirstSwitch()->isChecked());
        QVERIFY(sheet->activeSwitch()->isChecked());
        // A name of spaces only is empty once trimmed, and is sent as null rather than as "".
        typeInto(sheet->nameField(), QStringLiteral("   "), Typing::AfterDeleting);
        sheet->save();
        QVERIFY(w.closed());
        const auto puts = w.harness->server().requestsTo(QStringLiteral("/v1/users/u-2"));
        QCOMPARE(puts.size(), 1);
        // Compared as text, so the order of the keys counts as well as their values. The untouched
        // phone is sent along unchanged, and there is no password key because none was typed.
        QCOMPARE(puts.first().json.dump(),
                 std::string(R"({"name":null,"phone":"0712000000","roles":["Treasurer"],"isActive":true,)"
                             R"("changePasswordOnFirstLogon":false})"));
        QVERIFY(waitUntil([&] { return w.harness->lastToast().has_value(); }));
        QCOMPARE(w.harness->lastToast()->message, QStringLiteral("User saved."));
    }

    // Checks the body without a screen. Compared with the edit above, a typed password adds its
    // key between phone and roles with its spaces kept, the name is trimmed and an empty phone
    // becomes null.
    void editBodies() {
        QCOMPARE(UserSheet::editBody(QStringLiteral(" Ann "), QString(), QStringLiteral(" new pw "),
                                     {QStringLiteral("Member")}, false, true)
                     .dump(),
                 std::string(R"({"name":"Ann","phone":null,"password":" new pw ","roles":["Member"],)"
                             R"("isActive":false,"changePasswordOnFirstLogon":true})"));
    }

    void aRefusedSaveStaysInTheSheet() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        // The form itself is valid in this test, so the refusal can come only from the server.
        w.harness->server().on("POST", "/v1/users",
                               FakeReply::failure(QStringLiteral("That e-mail is taken")));
        QVERIFY(w.open());
        UserSheet* sheet = w.openSheet(QStringLiteral("Add user"));
        QVERIFY(sheet);
        typeInto(sheet->emailField(), QStringLiteral("ann@umoja.chama"), Typing::AfterDeleting);
        typeInto(sheet->passwordField(), QStringLiteral("secret1"), Typing::AfterDeleting);
        sheet->save();
        QVERIFY(waitUntil([&] { return !sheet->errorText().isEmpty(); }));
        QCOMPARE(sheet->errorText(), QStringLiteral("That e-mail is taken"));
        // The sheet must be usable again with what was typed still in it, so the user can correct
        // the email and save once more.
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->emailField()->text(), QStringLiteral("ann@umoja.chama"));
        QVERIFY(w.harness->toastLog().isEmpty());
        QVERIFY(w.harness->topOverlay());
    }

    void dismissingNeitherReloadsNorToasts() {
        UsersWorld w;
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        QVERIFY(w.open());
        QVERIFY(w.openSheet(QStringLiteral("Add user")));
        // Taken with the sheet already open, so only requests made from here on can change it.
        const int before = w.gets();
        QVERIFY(w.harness->pressEscape());
        QVERIFY(w.closed());
        // Counted once nothing is out: a reload set off by the dismissal would be in the log.
        QVERIFY(networkQuiet());
        QCOMPARE(w.gets(), before);
        QVERIFY(w.harness->toastLog().isEmpty());
    }

    void darkLooks() {
        UsersWorld w(Brightness::Dark);
        QVERIFY(w.signInServer());
        w.serveUsers(threeUsers());
        QVERIFY(w.open());
        w.harness->screenshot(QStringLiteral("users-dark"));
        // The sheet opens over the page just captured, so one dark world gives both pictures.
        QVERIFY(w.openSheet(QStringLiteral("Ben Otieno")));
        w.harness->screenshot(QStringLiteral("users-edit-sheet-dark"));
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUsersScreen)
#include "TestUsersScreen.moc"
