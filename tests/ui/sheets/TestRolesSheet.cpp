/*
 * Opens the roles sheet for a member, ticks and saves, and checks the stored roles, the messages
 * and the keyboard path. Some cases sign in to the fixture group and read the result back from its
 * users table; others sign in to a fake server, where the test scripts the reply and inspects the
 * request or the dialog that follows. The two helpers below serve the group cases: one fetches a
 * member before the sheet opens, the other reads the stored roles after the save. Signing in comes
 * first, and a server reply is set up or held back before the save that asks for it.
 */
#include "SheetWorld.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/RepositoryProvider.h"
#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "support/ui/ClippedTexts.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/ToggleRow.h"
#include "ui/sheets/LoginCreatedDialog.h"
#include "ui/sheets/RolesSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Reads the full member list through the repository and searches it, so the world must be signed
// in and the read must succeed: its value is used without a check. An unknown number gives a
// default-constructed Member.
Member memberNumbered(SheetWorld& w, const QString& number) {
    std::shared_ptr<ChamaRepository> repository = w.container().read(repositoryProvider);
    const Outcome<QList<Member>> members = await(repository->members(std::nullopt, std::nullopt));
    for (const Member& member : *members.value)
        if (member.memberNumber == number)
            return member;
    return {};
}

// Looks up by user name, not by member number, and gives the roles as one comma-separated text
// such as "member,secretary".
QString roleOf(SheetWorld& w, const QString& userName) {
    return w.group.find(QStringLiteral("users"), QStringLiteral("userName"), userName)
        .value(QStringLiteral("role"))
        .toString();
}

} // namespace

// Qt Test calls the private slots one by one, and the _data slots supply the rows for subtitles
// and savesTheTicks.
class TestRolesSheet final : public QObject {
    Q_OBJECT

private slots:
    // The subtitle names the login when there is one, else says one is made.
    void subtitles_data() {
        QTest::addColumn<bool>("hasLogin");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("subtitle");
        // The three rows are the three ways to name a login: by user name, by member number when
        // there is a login but no user name, and not at all when there is no login yet.
        QTest::newRow("user name")
            << true << "jane"
            << "Signs in as jane. Still a member: loans, welfare and their own records.";
        QTest::newRow("member number")
            << true << ""
            << "Signs in as M001. Still a member: loans, welfare and their own records.";
        QTest::newRow("no login") << false << ""
                                  << "A login (member number) is created when you save.";
    }
    void subtitles() {
        QFETCH(bool, hasLogin);
        QFETCH(QString, userName);
        QFETCH(QString, subtitle);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        // Built by hand so that the row alone decides about login and user name, whatever the
        // fixture's own members have.
        Member member;
        member.id = 1;
        member.fullName = QStringLiteral("Jane Wanjiku Doe");
        member.memberNumber = QStringLiteral("M001");
        member.hasLogin = hasLogin;
        // An empty column leaves userName as the Member was created, instead of assigning an empty
        // text to it.
        if (!userName.isEmpty())
            member.userName = userName;
        auto* sheet = w.open<RolesSheet>(showRolesSheet(w.page, w.container(), member));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Roles of Jane Wanjiku Doe"));
        QCOMPARE(sheet->frame()->subtitleLabel()->text(), subtitle);
    }

    // Ticks start as the member's roles; what is saved is what is ticked, all false included,
    // and the administrator's role stays as it was.
    void savesTheTicks_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("startTicks");
        QTest::addColumn<QStringList>("flip");
        QTest::addColumn<QString>("storedRoles");
        // startTicks has one digit each for chairperson, treasurer and secretary, in that order,
        // so "100" is the chairperson alone. Flipping that one tick clears them all, and "member"
        // is what remains stored.
        QTest::newRow("chair cleared: all false") << "chair"
                                                  << "M003"
                                                  << "100" << QStringList{"Chairperson"} << "member";
        QTest::newRow("member made secretary") << "M001"
                                               << "M001"
                                               << "000" << QStringList{"Secretary"} << "member,secretary";
        // Nothing is flipped, but the save still goes through with its toast and must leave the
        // roles as they were.
        QTest::newRow("unchanged") << "treasurer"
                                   << "M002"
                                   << "010" << QStringList{} << "member,treasurer";
        // The ticks start at "000" although this member is an administrator, because that role has
        // no row. It must survive a save that adds two others.
        QTest::newRow("admin keeps admin")
            << "boss"
            << "M004"
            << "000" << QStringList{"Treasurer", "Chairperson"} << "admin,member,chairperson,treasurer";
    }
    void savesTheTicks() {
        QFETCH(QString, login);
        QFETCH(QString, number);
        QFETCH(QString, startTicks);
        QFETCH(QStringList, flip);
        QFETCH(QString, storedRoles);
        // The fourth member and the "boss" login are added for all rows, though only the last row
        // opens them.
        SheetWorld w(SheetWorldOptions::with([](GroupFixture& g) {
            g.member(QStringLiteral("M004"), QStringLiteral("Grace Akinyi"));
            g.login(QStringLiteral("boss"), {QStringLiteral("admin"), QStringLiteral("member")},
                    QStringLiteral("M004"), kPassword);
        }));
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<RolesSheet>(showRolesSheet(w.page, w.container(), memberNumbered(w, number)));
        QVERIFY(sheet);
        // QString::number turns each bool into "1" or "0", which makes the three rows comparable
        // with startTicks in a single check.
        const QString ticks = QString::number(sheet->chairpersonRow()->isChecked()) +
                              QString::number(sheet->treasurerRow()->isChecked()) +
                              QString::number(sheet->secretaryRow()->isChecked());
        QCOMPARE(ticks, startTicks);
        // The administrator role must not be offered in the sheet, so no tap here could take it
        // away.
        QVERIFY(!w.h().find(QStringLiteral("Administrator")));
        // Tapping a title turns its row over, so a name in flip clears a ticked role and sets an
        // unticked one.
        for (const QString& role : flip)
            QVERIFY(w.h().tap(role));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save roles")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Roles saved."));
        QVERIFY(w.closed());
        // Both lists are sorted before they are compared, so the order in which the roles are
        // stored does not matter. Skipping empty parts makes an empty stored text an empty list
        // rather than a list with one empty entry.
        QStringList stored = roleOf(w, login).split(u',', Qt::SkipEmptyParts);
        QStringList expected = storedRoles.split(u',');
        std::sort(stored.begin(), stored.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(stored, expected);
    }

    // A member without a login gets one; the repository's message about it is the toast.
    void aNewLoginIsTold() {
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.member(QStringLiteral("M004"), QStringLiteral("Grace Akinyi")); }));
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        const Member member = memberNumbered(w, QStringLiteral("M004"));
        // The case rests on this: the fixture adds the member but no login, so the login found at
        // the end can only come from the save.
        QVERIFY(!member.hasLogin);
        auto* sheet = w.open<RolesSheet>(showRolesSheet(w.page, w.container(), member));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->subtitleLabel()->text(),
                 QStringLiteral("A login (member number) is created when you save."));
        const qsizetype toasts = w.h().toastLog().size();
        // No row is ticked first. The save alone creates the login.
        QVERIFY(w.h().tap(QStringLiteral("Save roles")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message,
                 QStringLiteral("Roles saved. M004@fixture.chama can sign in with no password and set one."));
        QVERIFY(w.closed());
        // The new login is found under the member number, which serves as its user name, and it
        // holds no role beyond "member".
        QCOMPARE(roleOf(w, QStringLiteral("M004")), QStringLiteral("member"));
    }

    // On the server a new login's temporary password is told once: in a dialog that stays until
    // closed, its text selectable and copied by "Copy", never in a passing toast. A save that
    // makes no login keeps its toast.
    void aServerLoginsPasswordStaysInADialog() {
        SheetWorld w;
        QVERIFY(w.h().signInOnServer(meJson(QStringLiteral("ann@server.chama"), true)));
        Member member;
        member.id = 12;
        member.fullName = QStringLiteral("Grace Akinyi");
        member.memberNumber = QStringLiteral("M012");
        // The reply must be in place before the save is pressed. Its userName and
        // temporaryPassword are the two values that the expected message below is built from.
        w.h().server().on(
            "PUT", "/v1/members/12/roles",
            FakeReply::success(Json::object({{"userName", "M012@server"}, {"temporaryPassword", "xY12-q"}})));
        auto* sheet = w.open<RolesSheet>(showRolesSheet(w.page, w.container(), member));
        QVERIFY(sheet);
        QVERIFY(w.h().tap(QStringLiteral("Save roles")));
        const QString message =
            QStringLiteral("Roles saved. Login M012@server created - temporary password xY12-q");
        LoginCreatedDialog* dialog = nullptr;
        // The dialog appears only after the reply has been handled, so the condition is polled.
        // The cast gives null while another overlay, such as the sheet, is on top, and the pointer
        // is kept for the checks that follow.
        QVERIFY(vorimo::test::waitUntil([&] {
            Overlay* top = w.h().topOverlay();
            dialog = top ? qobject_cast<LoginCreatedDialog*>(top->content()) : nullptr;
            return dialog != nullptr;
        }));
        // One overlay in all means the sheet has gone and the dialog did not simply open above it.
        QCOMPARE(w.h().overlays().size(), 1);
        QCOMPARE(w.h().topOverlay()->kind(), OverlayKind::Dialog);
        QCOMPARE(dialog->messageLabel()->text(), message);
        QVERIFY(dialog->messageLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(dialog->messageLabel()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        // Looks through the whole toast log so far and not just the last entry, since a toast that
        // came and went would have shown the password as well.
        for (const ToastRecord& toast : w.h().toastLog())
            QVERIFY2(!toast.message.contains(QStringLiteral("xY12-q")), qPrintable(toast.message));
        w.h().screenshots(QStringLiteral("roles-login-created"));
        // Narrow and wide, the whole message (its login and password) is readable and both
        // buttons are within the window.
        const QSize before = w.h().frame().size();
        // 420 pixels wide forces the long message to wrap, and 1280 checks the roomy layout.
        for (const QSize size : {QSize(420, 860), QSize(1280, 800)}) {
            w.h().frame().resize(size);
            // The layout needs some turns of the event loop after a resize; geometry read at once
            // could still be that of the old size.
            ScreenHarness::settle(3);
            QCOMPARE(clippedTexts(dialog), QStringList());
            const QRect window = w.h().frame().rect();
            // The casts give the label and the two buttons one common pointer type, which the
            // braced list in a range-for needs.
            for (const QWidget* part : {static_cast<const QWidget*>(dialog->messageLabel()),
                                        static_cast<const QWidget*>(dialog->copyButton()),
                                        static_cast<const QWidget*>(dialog->closeButton())}) {
                QVERIFY(part->isVisible());
                // A widget's position is relative to its parent, so it is mapped into the frame
                // first. Only then can it be compared with the frame's rectangle, which starts at
                // 0,0.
                const QRect placed(part->mapTo(&w.h().frame(), QPoint(0, 0)), part->size());
                QVERIFY2(window.contains(placed), qPrintable(QStringLiteral("%1 wide: %2,%3 %4x%5")
                                                                 .arg(size.width())
                                                                 .arg(placed.x())
                                                                 .arg(placed.y())
                                                                 .arg(placed.width())
                                                                 .arg(placed.height())));
            }
        }
        // Puts the starting size back, so the clicks and the second sheet below do not run at the
        // last size tried.
        w.h().frame().resize(before);
        ScreenHarness::settle(3);

        // Cleared first, so that text left from before cannot pass for the result of the copy
        // button.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), message);
        // Still there after the copy and its toast: only closing ends it.
        ScreenHarness::settle();
        QCOMPARE(w.h().topOverlay()->content(), dialog);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(w.closed());

        // An empty object names no login and no password, so this second save of the same member
        // must end in the plain toast.
        w.h().server().on("PUT", "/v1/members/12/roles", FakeReply::success(Json::object()));
        sheet = w.open<RolesSheet>(showRolesSheet(w.page, w.container(), member));
        QVERIFY(sheet);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save roles")));
        QVERIFY(w.toasted(toasts));
        // The copy's toast has its turn first.
        VORIMO_TRY_COMPARE(w.h().lastToast()->message, QStringLiteral("Roles saved."));
        QVERIFY(w.closed());
        ScreenHarness::settle();
        // Checked after settling, so a dialog that opened late would be caught.
        QVERIFY(w.h().overlays().isEmpty());
    }

    // The chairperson can open the sheet and tick a row, and the refusal comes only at the save.
    // The sheet must then stay open with its tick and be ready for another try.
    void aRefusalKeepsTheTicks() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("chair")));
        auto* sheet = w.open<RolesSheet>(
            showRolesSheet(w.page, w.container(), memberNumbered(w, QStringLiteral("M001"))));
        QVERIFY(sheet);
        QVERIFY(w.h().tap(QStringLiteral("Treasurer")));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save roles")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Only the administrator can do that."));
        QVERIFY(w.h().lastToast()->error);
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(sheet->treasurerRow()->isChecked());
        QVERIFY(!sheet->isBusy());
    }

    // The rows from the keyboard: Tab reaches each check box, Space flips it.
    void keyboardAndNames() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<RolesSheet>(
            showRolesSheet(w.page, w.container(), memberNumbered(w, QStringLiteral("M001"))));
        QVERIFY(sheet);
        for (ToggleRow* row : {sheet->chairpersonRow(), sheet->treasurerRow(), sheet->secretaryRow()}) {
            QCOMPARE(w.h().roleOf(row->control()), QAccessible::CheckBox);
            // The check box takes its spoken name from the row's title, so a screen reader says
            // which role it belongs to.
            QCOMPARE(row->control()->accessibleName(), row->title());
        }
        QWidget* focus = QApplication::focusWidget();
        // The first Tab is sent to whatever holds the focus after opening, so there has to be such
        // a widget.
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->chairpersonRow()->control());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->treasurerRow()->control());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Space must change the row itself, and the check below it asks whether the accessible
        // state followed.
        QVERIFY(sheet->treasurerRow()->isChecked());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(sheet->treasurerRow()->control());
        QVERIFY(face->state().checked);
        QCOMPARE(face->text(QAccessible::Description),
                 QStringLiteral("Savings, loans, repayments, payouts, fines and payments."));
    }

    void busyIgnoresASecondPress() {
        SheetWorld w;
        QVERIFY(w.signInOnServer());
        // The server holds back its reply to this request, which keeps the first save under way
        // while the second press is made.
        w.h().server().defer("PUT", QStringLiteral("/v1/members/7/roles"));
        Member member;
        member.id = 7;
        member.fullName = QStringLiteral("Jane");
        member.hasLogin = true;
        member.userName = QStringLiteral("jane");
        member.roles.administrator = true;
        auto* sheet = w.open<RolesSheet>(showRolesSheet(w.page, w.container(), member));
        QVERIFY(sheet);
        QVERIFY(w.h().tap(QStringLiteral("Save roles")));
        // Waits until the first request has reached the server. A press before that would not test
        // a sheet that is already saving.
        VORIMO_TRY_COMPARE(w.h().server().pendingCount(), 1);
        // Pressed again by mouse and then by Return, since either could start a second save.
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        sheet->saveButton()->button()->setFocus();
        QTest::keyClick(sheet->saveButton()->button(), Qt::Key_Return);
        QVERIFY(w.answerHeldSave(FakeReply::success(Json::object())));
        const QList<RecordedRequest> sent = w.h().server().requestsTo(QStringLiteral("/v1/members/7/roles"));
        // Counted after the held reply was answered, so a request queued behind the first one
        // would have had its chance to be sent.
        QCOMPARE(sent.size(), 1);
        // Compared as text, so the order of the keys counts too. The member is an administrator,
        // yet the body carries only the three roles the sheet can change.
        QCOMPARE(QString::fromStdString(sent[0].json.dump()),
                 QStringLiteral("{\"chairperson\":false,\"treasurer\":false,\"secretary\":false}"));
    }

    void screenshots() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        // M003 is the chairperson in the fixture, so the picture shows a ticked row beside two
        // empty ones.
        QVERIFY(w.open<RolesSheet>(
            showRolesSheet(w.page, w.container(), memberNumbered(w, QStringLiteral("M003")))));
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-roles")))
            QVERIFY(!path.isEmpty());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp and not in a
// header.
QTEST_MAIN(TestRolesSheet)
#include "TestRolesSheet.moc"
