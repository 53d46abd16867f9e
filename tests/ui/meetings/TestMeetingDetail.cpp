/*
 * Checks which actions a meeting offers and how its detail page behaves, first as a plain table of
 * rights against MeetingActions::of, then in a running app. Each app test builds its own
 * GroupWorld, signs in, prepares the group's rows or the server's replies, starts at the group
 * page and then opens the meeting, because the page shows what was prepared before it loads.
 * Helpers build the meeting, as a struct or as the server's reply, and drive the menu. The
 * keyboard tests walk the page by Tab and ask Qt's accessibility layer what each stop says.
 */
#include "support/ui/FocusChecks.h"
#include "support/ui/GroupWorld.h"

#include "session/reporting/DetachedTask.h"
#include "ui/blocks/ReadingText.h"
#include "ui/group/GroupScreen.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TopBar.h"
#include "ui/meetings/AttendanceRegister.h"
#include "ui/meetings/MeetingActions.h"
#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/meetings/OpenMeeting.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Keys of the menu's choices: MeetingActions::items lists them and MeetingDetailScreen::choose
// takes them. They are not the visible texts, so the tests that read the open menu compare longer
// labels instead.
const QString kNotice = QStringLiteral("notice");
const QString kFines = QStringLiteral("fines");
const QString kDelete = QStringLiteral("delete");

// Rights are granted by being present with the value true. A right left out of the list is not
// written as false, it simply has no entry.
Permissions meetingGranting(const QStringList& keys) {
    Permissions p;
    for (const QString& key : keys)
        p.values.insert(key, true);
    return p;
}

// Sets the three flags the menu cases turn on, one by one, so a case can combine them freely. The
// id and title are fixed, as no case depends on them.
Meeting meetingWith(bool scheduled, bool finesApplied, bool cancelled) {
    Meeting m;
    m.id = 5;
    m.title = QStringLiteral("March meeting");
    m.isScheduled = scheduled;
    m.finesApplied = finesApplied;
    m.isCancelled = cancelled;
    return m;
}

// The reply to GET /v1/meetings/5. The counts follow the state and add up to the three registered:
// a held meeting has 2 present and 1 absent, a scheduled one has 0 and 0 because nobody has been
// marked yet.
Json meetingJson(bool scheduled, bool finesApplied = false) {
    Json m = Json::object();
    m["id"] = 5;
    m["code"] = "MT005";
    m["title"] = "March meeting";
    m["date"] = "2026-03-17T14:00:00";
    m["venue"] = "Parish hall";
    m["agenda"] = "Contributions and loans";
    m["registered"] = 3;
    m["present"] = scheduled ? 0 : 2;
    m["absent"] = scheduled ? 0 : 1;
    m["finesApplied"] = finesApplied;
    // The status name and its flag both come from the one argument, so the reply cannot call a
    // meeting held and scheduled at once.
    m["status"] = Json::object({{"name", scheduled ? "Scheduled" : "Held"}, {"isScheduled", scheduled}});
    return Json::object({{"meeting", m}, {"attendance", Json::array()}, {"documents", Json::array()}});
}

// The names of the menu's items, as it opens now.
QStringList menuItems(MeetingDetailScreen* screen) {
    // The menu is opened afresh on each call, so the names reflect the state and rights of the
    // moment. When no menu opens the list comes back empty, the same as for a menu without items.
    screen->showMenu();
    ScreenHarness::settle();
    QStringList out;
    if (QMenu* menu = screen->openMenu()) {
        for (QAction* a : menu->actions())
            out << a->text();
        // Closed again so that a later menuItem or showMenu starts from a closed menu and not from
        // this one.
        menu->close();
        ScreenHarness::settle();
    }
    return out;
}

// Unlike menuItems this leaves the menu open on success, so that the action returned can still be
// triggered by the caller. The text must match in full; nullptr means that no menu opened or that
// no item has this text.
QAction* menuItem(MeetingDetailScreen* screen, const QString& text) {
    screen->showMenu();
    ScreenHarness::settle();
    if (QMenu* menu = screen->openMenu())
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

// Opens the meeting by its id without going through a list. The opening runs detached, so the
// helper waits twice: for the page to appear, then for its meeting to be loaded. Either wait
// running out gives nullptr, so a load that fails cannot be tested through here.
MeetingDetailScreen* openMeetingDetail(GroupWorld& w, qint64 id) {
    startDetached(openMeeting(w.router().view(), w.container(), id));
    auto* screen = w.waitForPage<MeetingDetailScreen>();
    if (screen && !GroupWorld::waitFor([&] { return screen->meeting().has_value(); }))
        return nullptr;
    return screen;
}

// Puts the focus on the first control of `screen` Tab reaches (the top bar's first); false when
// none shows.
bool focusFirstTabStop(QWidget* screen) {
    // The loop has no break; the check on start keeps the first match and lets the later ones
    // pass. The mask accepts a widget that takes Tab in addition to clicks, but not one with
    // Qt::ClickFocus, whose value 2 shares no bit with Qt::TabFocus, 1.
    QWidget* start = nullptr;
    for (QWidget* candidate : screen->findChildren<QWidget*>())
        if (!start && candidate->isVisible() && (candidate->focusPolicy() & Qt::TabFocus))
            start = candidate;
    if (!start)
        return false;
    // The reason travels with the focus event, so the widget is told that the focus came from the
    // keyboard, as after a real Tab.
    start->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace

// Qt Test runs each private slot as a test. Where a slot has a twin ending in _data, the twin
// fills a table first and the slot then runs once per row.
class TestMeetingDetail final : public QObject {
    Q_OBJECT

private slots:
    // Each row streams its values in the order of the columns, and menuCases fetches them by
    // column name and type, so a changed column has to be changed in all three places.
    void menuCases_data() {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("local");
        QTest::addColumn<Meeting>("meeting");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QStringList>("items");
        const QStringList records{QStringLiteral("canKeepMeetingRecords"),
                                  QStringLiteral("canApplyAttendanceFines")};
        const QStringList manage{QStringLiteral("canManageMeetings")};
        const QStringList all = records + manage;
        // A scheduled meeting gives the records keeper both choices, in this order; the lists are
        // compared with their order.
        QTest::newRow("records keeper, scheduled") << records << false << meetingWith(true, false, false)
                                                   << false << true << QStringList{kNotice, kFines};
        // Once the meeting is held there is nothing left to announce: the notice goes and the
        // fines stay.
        QTest::newRow("records keeper, held")
            << records << false << meetingWith(false, false, false) << false << true << QStringList{kFines};
        // Levied fines cannot be levied again, so no item is left. The menu flag is still true,
        // which shows that it is not worked out from this list being empty.
        QTest::newRow("records keeper, fines levied")
            << records << false << meetingWith(false, true, false) << false << true << QStringList();
        QTest::newRow("records keeper, cancelled")
            << records << false << meetingWith(false, false, true) << false << true << QStringList();
        // The right to manage brings editing and deleting, and neither the notice nor the fines,
        // which hang on the records rights.
        QTest::newRow("manager alone")
            << manage << false << meetingWith(true, false, false) << true << true << QStringList{kDelete};
        // With the fines applied the delete choice goes as well, while editing stays open to the
        // manager.
        QTest::newRow("manager, fines levied")
            << manage << false << meetingWith(false, true, false) << true << true << QStringList();
        QTest::newRow("neither") << QStringList{QStringLiteral("canManageDocuments")} << false
                                 << meetingWith(true, false, false) << false << false << QStringList();
        // On a local group the records rights add nothing even though they are granted: of the
        // three choices the delete alone remains.
        QTest::newRow("everything, local")
            << all << true << meetingWith(true, false, false) << true << true << QStringList{kDelete};
        // Items and menu part ways here: the fines are listed by their own right, but without a
        // records or managing right the menu is not offered.
        QTest::newRow("fines without the records right")
            << QStringList{QStringLiteral("canApplyAttendanceFines")} << false
            << meetingWith(true, false, false) << false << false << QStringList{kFines};
    }
    void menuCases() {
        QFETCH(QStringList, permissions);
        QFETCH(bool, local);
        QFETCH(Meeting, meeting);
        QFETCH(bool, edit);
        QFETCH(bool, menu);
        QFETCH(QStringList, items);
        // Worked out from the meeting, the rights and the kind of group alone, so these cases need
        // no screen and no sign-in.
        const MeetingActions actions = MeetingActions::of(meeting, meetingGranting(permissions), local);
        QCOMPARE(actions.edit, edit);
        QCOMPARE(actions.menu, menu);
        QCOMPARE(actions.items, items);
    }

    // A meeting made on this device goes; the meetings tab shows the list without it.
    void deleteADeviceMeeting() {
        // The last option makes it a device group; itsPartsAreReadingStops passes its device flag
        // in the same place.
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        QVERIFY(w.signInLocal(QStringLiteral("chair")));
        MeetingInput input;
        input.title = QStringLiteral("Extra meeting");
        input.date = QDateTime(QDate(2026, 3, 20), QTime(15, 0));
        // Saved before the app starts, so that the list has the meeting when it is first shown. No
        // id is given, as there is no earlier meeting to change.
        QVERIFY(await(w.repository()->saveMeeting(std::nullopt, input)).ok());
        w.start(QStringLiteral("/group"));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Extra meeting")) != nullptr; }));
        QVERIFY(w.h().tap(QStringLiteral("Extra meeting")));
        auto* screen = w.waitForPage<MeetingDetailScreen>();
        QVERIFY(screen);
        // The page can be there before its record is; the checks below read the record, so they
        // wait for it.
        QVERIFY(GroupWorld::waitFor([&] { return screen->meeting().has_value(); }));
        // A local group keeps no register: the note says where it is.
        QVERIFY(!screen->attendanceRegister());
        QVERIFY(w.h().find(
            QStringLiteral("The attendance register, notices and fines are kept on the Vorimo server.")));
        QVERIFY(!w.h().find(QStringLiteral("Invited / attendance")));
        // On a device group deleting is the one choice. Reading the names closes the menu, and
        // menuItem opens it again to get at the action.
        QCOMPARE(menuItems(screen), QStringList{QStringLiteral("Delete meeting")});
        QAction* remove = menuItem(screen, QStringLiteral("Delete meeting"));
        QVERIFY(remove);
        remove->trigger();
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        QVERIFY(w.h().find(QStringLiteral("Delete Extra meeting?")));
        // Counted before the tap, so that the wait below ends with a toast this deletion raised
        // and not with an earlier one.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Delete")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Meeting deleted."));
        // One entry left on the stack means that the detail page has gone and the group page is on
        // top again.
        QVERIFY(GroupWorld::waitFor([&] { return w.router().stack().size() == 1; }));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Extra meeting")) == nullptr; }));
    }

    // A meeting that came from the server is refused here; the screen stays with the message.
    void aServerMeetingIsRefused() {
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        // Written straight into the group's table, code included, to stand for a record that was
        // not made through saveMeeting on this device.
        const qint64 id = w.group->insert(QStringLiteral("meetings"),
                                          {{QStringLiteral("code"), QStringLiteral("MT001")},
                                           {QStringLiteral("title"), QStringLiteral("Founding meeting")},
                                           {QStringLiteral("date"), QStringLiteral("2026-01-10T14:00:00")},
                                           {QStringLiteral("status"), QStringLiteral("Held")}});
        QVERIFY(w.signInLocal(QStringLiteral("chair")));
        w.start(QStringLiteral("/group"));
        MeetingDetailScreen* screen = openMeetingDetail(w, id);
        QVERIFY(screen);
        QAction* remove = menuItem(screen, QStringLiteral("Delete meeting"));
        QVERIFY(remove);
        remove->trigger();
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        const qsizetype toasts = w.h().toastLog().size();
        // The choice and its confirmation are both offered for such a meeting; the refusal comes
        // after the confirmation, as an error toast.
        QVERIFY(w.h().tap(QStringLiteral("Delete")));
        QVERIFY(w.toasted(toasts));
        QVERIFY(w.h().lastToast()->error);
        QVERIFY(w.h().lastToast()->message.startsWith(QStringLiteral("MT001 is on the server")));
        // Compared as pointers: it has to be the page that was open before, not a new one for the
        // same meeting.
        QCOMPARE(w.page<MeetingDetailScreen>(), screen);
        // The refusal must leave the row in the table, whatever the message says.
        QVERIFY(!w.group->find(QStringLiteral("meetings"), QStringLiteral("code"), QStringLiteral("MT001"))
                     .isEmpty());
    }

    // While a notice is being sent, a second "Send notice" does nothing: one request, one SMS each.
    void aHeldNoticeSendsOnce() {
        GroupWorld w;
        // One right for each item expected below: the records right brings the notice, the
        // managing right the delete. The right to fine is not granted, so no fines item appears
        // although the meeting is scheduled.
        QVERIFY(
            w.signInServer({QStringLiteral("canKeepMeetingRecords"), QStringLiteral("canManageMeetings")}));
        w.server().on("GET", QStringLiteral("/v1/meetings/5"), FakeReply::success(meetingJson(true)));
        // A deferred reply stays open until answerPending, which holds the screen in the middle of
        // its action for as long as the checks need.
        w.server().defer("POST", QStringLiteral("/v1/meetings/5/notice"));
        w.start(QStringLiteral("/group"));
        MeetingDetailScreen* screen = openMeetingDetail(w, 5);
        QVERIFY(screen);
        QCOMPARE(menuItems(screen),
                 (QStringList{QStringLiteral("Send notice to members"), QStringLiteral("Delete meeting")}));
        QVERIFY(w.h().find(QStringLiteral("Invited / attendance")));
        QVERIFY(w.h().find(QStringLiteral("3 members invited")));
        // Chosen by key and not through the menu, so the same call can be repeated below while the
        // menu refuses to open.
        screen->choose(kNotice);
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        QVERIFY(w.h().find(QStringLiteral("Send the notice?")));
        QVERIFY(w.h().tap(QStringLiteral("Send")));
        // The request has to reach the server first; until then the screen need not be acting yet
        // and the checks below would prove nothing.
        QVERIFY(GroupWorld::waitFor([&] { return w.server().pendingCount() == 1; }));
        QVERIFY(screen->isActing());
        // The menu, the edit button and a second choice all do nothing meanwhile.
        screen->showMenu();
        QVERIFY(!screen->openMenu());
        screen->choose(kNotice);
        screen->choose(kDelete);
        // Gives a dialog opened by either choice the time to appear, so that finding no overlay
        // means something.
        ScreenHarness::settle();
        QVERIFY(w.h().overlays().isEmpty());
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.server().answerPending(
            FakeReply::success(nullptr, QStringLiteral("Notice sent to 3 members."))));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Notice sent to 3 members."));
        // Counted after the answer, so that a second request sent in the meantime would show up
        // here as 2.
        QCOMPARE(w.server().requestsTo(QStringLiteral("/v1/meetings/5/notice")).size(), 1);
        // Waited for, because the toast may appear before the screen has finished its action.
        QVERIFY(GroupWorld::waitFor([&] { return !screen->isActing(); }));
        QCOMPARE(w.page<MeetingDetailScreen>(), screen);
    }

    // A reader meets the agenda as a read-only text named by its heading, holding the agenda.
    void theAgendaIsATextNamedAgenda() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canManageMeetings")}));
        w.server().on("GET", QStringLiteral("/v1/meetings/5"), FakeReply::success(meetingJson(true)));
        w.start(QStringLiteral("/group"));
        MeetingDetailScreen* screen = openMeetingDetail(w, 5);
        QVERIFY(screen);
        ReadingText* agenda = nullptr;
        for (ReadingText* text : screen->findChildren<ReadingText*>()) {
            // Picked out by its content, as other parts of the page may be a ReadingText too.
            if (text->text() == QStringLiteral("Contributions and loans"))
                agenda = text;
        }
        QVERIFY(agenda);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(agenda);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Agenda"));
        QVERIFY(face->state().readOnly);
        QAccessibleTextInterface* text = face->textInterface();
        QVERIFY(text);
        // The whole text is asked for by its own length: the agenda has 23 characters, so the
        // range is 0 to 23, the end not included.
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Contributions and loans"));
    }

    // What the page tells is reached by Tab, each part a reading stop named by what it reads:
    // when, venue, attendance, agenda and minutes, and on a device group the note of where the
    // register is kept.
    void itsPartsAreReadingStops_data() {
        QTest::addColumn<bool>("device");
        QTest::newRow("server") << false;
        QTest::newRow("device") << true;
    }
    void itsPartsAreReadingStops() {
        QFETCH(bool, device);
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, device});
        MeetingDetailScreen* screen = nullptr;
        if (device) {
            QVERIFY(w.signInLocal(QStringLiteral("chair")));
            MeetingInput input;
            // Venue and agenda are the same words as in meetingJson, so one list of expected texts
            // serves both kinds of group.
            input.title = QStringLiteral("Extra meeting");
            input.date = QDateTime(QDate(2026, 3, 20), QTime(15, 0));
            input.venue = QStringLiteral("Parish hall");
            input.agenda = QStringLiteral("Contributions and loans");
            QVERIFY(await(w.repository()->saveMeeting(std::nullopt, input)).ok());
            w.start(QStringLiteral("/group"));
            QVERIFY(
                GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Extra meeting")) != nullptr; }));
            QVERIFY(w.h().tap(QStringLiteral("Extra meeting")));
            screen = w.waitForPage<MeetingDetailScreen>();
            QVERIFY(screen);
            QVERIFY(GroupWorld::waitFor([&] { return screen->meeting().has_value(); }));
        } else {
            QVERIFY(w.signInServer({QStringLiteral("canManageMeetings")}));
            // A held meeting, so that the attendance line has numbers to tell: 2 present and 1
            // absent of 3.
            w.server().on("GET", QStringLiteral("/v1/meetings/5"), FakeReply::success(meetingJson(false)));
            w.start(QStringLiteral("/group"));
            screen = openMeetingDetail(w, 5);
            QVERIFY(screen);
        }
        ScreenHarness::settle();
        // From the top bar's first control, forward through the page.
        QVERIFY(focusFirstTabStop(screen));
        QStringList heard;
        QList<QWidget*> passed;
        // The walk ends when the focus leaves the page, when nothing has the focus, or after 40
        // steps, so a Tab order that never closes cannot hang the test.
        for (int i = 0; i < 40 && screen->isAncestorOf(QApplication::focusWidget()); ++i) {
            // Once round the page's Tab cycle.
            if (passed.contains(QApplication::focusWidget()))
                break;
            passed << QApplication::focusWidget();
            // Reading stops are told from controls by their role, Whitespace here. Buttons are
            // walked past and not recorded.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            if (face->role() == QAccessible::Whitespace)
                heard << face->text(QAccessible::Name);
            // Sent to whichever widget has the focus now, since each Tab moves it on.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList expected;
        // Prefixes only: the text after "When: " is left unchecked, so the way a date is written
        // does not matter here.
        expected << QStringLiteral("When: ") << QStringLiteral("Venue: Parish hall");
        if (!device)
            expected << QStringLiteral("Invited / attendance: 2 present \u00b7 1 absent of 3");
        expected << QStringLiteral("Agenda: Contributions and loans")
                 << QStringLiteral("Minutes: No minutes yet.");
        if (device)
            expected << QStringLiteral(
                "The attendance register, notices and fines are kept on the Vorimo server.");
        // The sizes are compared first; a difference ends the test here, so the loop below cannot
        // read past the end of heard.
        QCOMPARE(heard.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(heard[i].startsWith(expected[i]), qPrintable(heard.join(QStringLiteral(" | "))));
    }

    // Each reading stop, the agenda's and minutes' cards among them, draws its ring round its
    // whole box when Tab reaches it, not only where its card leaves the corners free.
    void eachStopDrawsItsRingRoundIt_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void eachStopDrawsItsRingRoundIt() {
        QFETCH(bool, dark);
        GroupWorld w(
            GroupWorldOptions{dark ? Brightness::Dark : Brightness::Light, QSize(420, 860), false, false});
        QVERIFY(w.signInServer({QStringLiteral("canManageMeetings")}));
        Json detail = meetingJson(false);
        // Minutes are added to the nested meeting, so that their card holds a text of its own and
        // not the line for no minutes.
        detail["meeting"]["minutes"] = "Loans approved for two members.";
        w.server().on("GET", QStringLiteral("/v1/meetings/5"), FakeReply::success(detail));
        w.start(QStringLiteral("/group"));
        MeetingDetailScreen* screen = openMeetingDetail(w, 5);
        QVERIFY(screen);
        ScreenHarness::settle();
        QVERIFY(focusFirstTabStop(screen));
        QStringList checked;
        QList<QWidget*> passed;
        for (int i = 0; i < 40 && screen->isAncestorOf(QApplication::focusWidget()); ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (passed.contains(focus))
                break;
            passed << focus;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focus);
            if (face->role() == QAccessible::Whitespace) {
                const QString name = face->text(QAccessible::Name);
                // Keeps what stands before the first colon: "Agenda: Contributions and loans"
                // becomes "Agenda".
                checked << name.section(QLatin1Char(':'), 0, 0);
                // An empty string stands for no fault. Comparing with it, and not just testing for
                // emptiness, puts the fault's own words into the failure.
                QCOMPARE(focusDrawingFault(focus), QString());
                // Checking the drawing must not move the focus, or the next Tab would start from
                // another place and stops could be skipped.
                QCOMPARE(QApplication::focusWidget(), focus);
            }
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // Without these two checks the test would also pass if the walk had never come to the
        // cards it is about.
        QVERIFY2(checked.contains(QStringLiteral("Agenda")), qPrintable(checked.join(QStringLiteral(", "))));
        QVERIFY2(checked.contains(QStringLiteral("Minutes")), qPrintable(checked.join(QStringLiteral(", "))));
    }

    // A failed detail shows the error view, the title "Meeting" and no actions.
    void aFailedDetail() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canManageMeetings"), QStringLiteral("canManageDocuments")}));
        w.server().on("GET", QStringLiteral("/v1/meetings/9"),
                      FakeReply::failure(QStringLiteral("Meeting not found."), 404));
        w.start(QStringLiteral("/group"));
        // Opened directly, because openMeetingDetail waits for a loaded meeting and this one never
        // arrives.
        startDetached(openMeeting(w.router().view(), w.container(), 9));
        auto* screen = w.waitForPage<MeetingDetailScreen>();
        QVERIFY(screen);
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Meeting not found.")) != nullptr; }));
        QCOMPARE(screen->topBar()->title(), QStringLiteral("Meeting"));
        QVERIFY(!screen->editButton()->isVisible());
        QVERIFY(!screen->menuButton()->isVisible());
        // The hidden button is not enough: a choice made by key must open no dialog either when
        // there is no meeting to act on.
        screen->choose(kDelete);
        ScreenHarness::settle();
        QVERIFY(w.h().overlays().isEmpty());
        // Back closes the page.
        QVERIFY(w.h().tap(QStringLiteral("Back")));
        QVERIFY(GroupWorld::waitFor([&] { return w.router().stack().size() == 1; }));
    }
};

// Supplies main and the application object. The class is declared in a source file, so its moc
// output is included right after, or the Q_OBJECT parts would not link.
QTEST_MAIN(TestMeetingDetail)
#include "TestMeetingDetail.moc"
