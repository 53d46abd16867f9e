/*
 * Drives the sheet that schedules or edits a meeting, from the proposed day and time through the
 * pickers to the stored row or the request sent. Tests of existing meetings either put one into
 * the group before sign-in and read it back through the repository, or build a Meeting by hand
 * when only the display matters. The clock and the pickers are fakes held by SheetWorld: a test
 * sets the answer first, taps the field, then waits for the sheet to take it. Saves are followed
 * by their toast, and refusals by an open sheet that is no longer busy.
 */
#include "SheetWorld.h"

#include "data/repository/ChamaRepository.h"
#include "data/util/Fmt.h"
#include "session/providers/RepositoryProvider.h"
#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "support/ui/TypeInto.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/MeetingSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/TimeField.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <stdexcept>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Reads the meetings through the repository, as the app does, and picks the first with the given
// code. Sign in first: the list is dereferenced without a check, so the reading has to succeed.
Meeting meetingCoded(SheetWorld& w, const QString& code) {
    std::shared_ptr<ChamaRepository> repository = w.container().read(repositoryProvider);
    const Outcome<QList<Meeting>> meetings = await(repository->meetings());
    for (const Meeting& meeting : *meetings.value)
        if (meeting.code == code)
            return meeting;
    // An unknown code gives a default Meeting and no failure here; the tests notice it by the
    // missing code or title.
    return {};
}

// Options for a group that already holds one scheduled meeting, with the code MT-4, on 28 March
// 2026 at 15:30. Its day and time differ from the proposal for a new meeting, 17 March at 14:00,
// so a test can tell a kept date from a replaced one.
SheetWorldOptions withAMeeting() {
    return SheetWorldOptions::with([](GroupFixture& g) {
        g.insert(QStringLiteral("meetings"), {{QStringLiteral("code"), QStringLiteral("MT-4")},
                                              {QStringLiteral("title"), QStringLiteral("March meeting")},
                                              {QStringLiteral("date"), QStringLiteral("2026-03-28T15:30:00")},
                                              {QStringLiteral("venue"), QStringLiteral("Church hall")},
                                              {QStringLiteral("agenda"), QStringLiteral("1. Loans")},
                                              {QStringLiteral("status"), QStringLiteral("Scheduled")}});
    });
}

} // namespace

// Most tests sign in as the secretary, one of the two roles allowed to save a meeting. The
// treasurer is used where the save has to be refused.
class TestMeetingSheet final : public QObject {
    Q_OBJECT

private slots:
    // A new meeting is proposed for the same weekday of the coming week at 14:00.
    void nextAfternoon_data() {
        // Seven days are added to the day and the time is replaced whole. The rows take this
        // inside a month, across a month's end and across a year's end.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("proposed");
        // Tuesday 10 March plus seven days is Tuesday 17 March; the 09:15 plays no part in the
        // result.
        QTest::newRow("Tuesday 09:15")
            << QDateTime(QDate(2026, 3, 10), QTime(9, 15)) << QDateTime(QDate(2026, 3, 17), QTime(14, 0));
        // One minute before midnight must not push the proposal a day further: 29 March gives 5
        // April.
        QTest::newRow("Sunday late") << QDateTime(QDate(2026, 3, 29), QTime(23, 59))
                                     << QDateTime(QDate(2026, 4, 5), QTime(14, 0));
        QTest::newRow("year end") << QDateTime(QDate(2026, 12, 28), QTime(16, 0))
                                  << QDateTime(QDate(2027, 1, 4), QTime(14, 0));
    }
    // Sets the clock, opens a new meeting and reads the proposal from the sheet and from both of
    // its fields.
    void nextAfternoon() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, proposed);
        SheetWorld w;
        // The proposal is worked out from this clock, so it must be set before the sheet opens.
        w.clock->set(now);
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->date(), proposed);
        QCOMPARE(sheet->dateField()->valueText(), Fmt::date(proposed));
        QCOMPARE(sheet->timeField()->valueText(), QStringLiteral("2:00 PM"));
    }

    // A picked day keeps the time, a picked time keeps the day, a dismissed picker keeps both.
    void dayAndTimeKeepEachOther() {
        // Runs through a picked day, a picked time and two dismissed pickers on one sheet, since
        // what matters is that each step leaves the result of the earlier ones alone.
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        // The answer the fake picker will give; it has to be there before the tap that asks for
        // it.
        w.pickers->nextDate = QDate(2026, 4, 2);
        QVERIFY(w.h().tap(QStringLiteral("Date")));
        // The picker's answer arrives asynchronously, so the date is waited for. Only the day has
        // changed; 14:00 is still the proposed time.
        VORIMO_TRY_COMPARE(sheet->date(), QDateTime(QDate(2026, 4, 2), QTime(14, 0)));
        // Future days are offered, up to the end of the year after next.
        QCOMPARE(w.pickers->dateRequests().last().last, QDate(2028, 12, 31));
        // The picker opens on the day the sheet held when it was asked, the proposed 17 March, not
        // on today.
        QCOMPARE(w.pickers->dateRequests().last().initial, QDate(2026, 3, 17));
        w.pickers->nextTime = QTime(9, 45);
        QVERIFY(w.h().tap(QStringLiteral("Time")));
        VORIMO_TRY_COMPARE(sheet->date(), QDateTime(QDate(2026, 4, 2), QTime(9, 45)));
        // Likewise the time picker was opened at 14:00, the time before the new pick.
        QCOMPARE(w.pickers->timeRequests().last(), QTime(14, 0));
        QCOMPARE(sheet->timeField()->valueText(), QStringLiteral("9:45 AM"));
        QCOMPARE(sheet->dateField()->valueText(), QStringLiteral("2 Apr 2026"));
        // Without a value the fake picker answers as if the user had closed it.
        w.pickers->nextTime.reset();
        QVERIFY(w.h().tap(QStringLiteral("Time")));
        // Nothing is expected to change, so there is no change to wait for; the event loop runs a
        // little before the check.
        ScreenHarness::settle(3);
        // Shows that the second tap did ask the picker. Without this, an unchanged date could also
        // mean that the tap was ignored.
        QCOMPARE(w.pickers->timeRequests().size(), 2);
        QCOMPARE(sheet->date(), QDateTime(QDate(2026, 4, 2), QTime(9, 45)));
        w.pickers->nextDate.reset();
        QVERIFY(w.h().tap(QStringLiteral("Date")));
        ScreenHarness::settle(3);
        QCOMPARE(sheet->date(), QDateTime(QDate(2026, 4, 2), QTime(9, 45)));
    }

    // A date picker that breaks (a programming error, for the reporter) leaves the field alive:
    // the next press asks again and takes the day.
    void aPickerThatThrowsLeavesTheFieldAlive() {
        // While a picker is open the field counts as picking. The test makes sure that state ends
        // when the picker fails, as a field stuck in it could not take another day.
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
        // exception is therefore kept in the task and comes out where the task is awaited, not at
        // the call itself.
        w.pickers->onDate = [](QWidget*, DatePickRequest) -> QCoro::Task<std::optional<QDate>> {
            throw std::logic_error("the date picker broke");
            co_return std::nullopt;
        };
        QVERIFY(w.h().tap(QStringLiteral("Date")));
        VORIMO_TRY_VERIFY(!sheet->dateField()->isPicking());
        // One request so far, which shows that the picker was really asked and that the field did
        // not ask again by itself after the failure.
        QCOMPARE(w.pickers->dateRequests().size(), 1);
        // Removes the throwing handler so that nextDate supplies the answer again.
        w.pickers->onDate = nullptr;
        w.pickers->nextDate = QDate(2026, 4, 2);
        QVERIFY(w.h().tap(QStringLiteral("Date")));
        VORIMO_TRY_COMPARE(sheet->dateField()->valueText(), QStringLiteral("2 Apr 2026"));
        QCOMPARE(w.pickers->dateRequests().size(), 2);
    }

    // A new meeting: no status field, no minutes field; stored with the store's own status and
    // no minutes; the texts trimmed, an empty venue stored empty.
    void aNewMeetingIsScheduled() {
        // Fills in a new meeting with untidy texts, saves it and compares the stored row column by
        // column.
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Schedule a meeting"));
        QCOMPARE(sheet->frame()->subtitleLabel()->text(),
                 QStringLiteral("Every active member is invited and put on the attendance register."));
        // A new meeting starts with a title already in place, so it can be saved without typing
        // anything.
        QCOMPARE(sheet->titleField()->text(), QStringLiteral("Monthly meeting"));
        // Both are null for a new meeting; the tests that use the status or the minutes have to
        // open an existing one.
        QVERIFY(!sheet->statusButton());
        QVERIFY(!sheet->minutesField());
        QCOMPARE(sheet->agendaField()->textEdit()->placeholderText(),
                 QStringLiteral("1. Opening prayer\n2. Treasurer's report\n3. AOB"));
        // Blanks are put at both ends here, in the venue alone, and around the agenda, to cover
        // the trimming of all three texts.
        typeInto(sheet->titleField()->editor(), QStringLiteral("  April meeting "), Typing::AfterClearing);
        typeInto(sheet->venueField()->editor(), QStringLiteral("   "), Typing::AfterClearing);
        sheet->agendaField()->setText(QStringLiteral(" 1. Loans\n2. AOB\n"));
        // Counted before the save so that the wait below cannot be satisfied by an older toast.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Schedule meeting")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message,
                 QStringLiteral("Meeting scheduled - every active member is on the register."));
        QVERIFY(w.closed());
        const QList<Row> rows = w.group.rows(QStringLiteral("meetings"));
        // The group of this test has no meeting of its own, so the one row must be the new one.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(QStringLiteral("title")).toString(), QStringLiteral("April meeting"));
        QCOMPARE(rows[0].value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-17T14:00:00"));
        // Only the ends are trimmed: the line break between the two points stays, the last one
        // goes.
        QCOMPARE(rows[0].value(QStringLiteral("agenda")).toString(), QStringLiteral("1. Loans\n2. AOB"));
        QVERIFY(rows[0].value(QStringLiteral("venue")).toString().isEmpty());
        QVERIFY(rows[0].value(QStringLiteral("minutes")).toString().isEmpty());
        QCOMPARE(rows[0].value(QStringLiteral("status")).toString(), QStringLiteral("Scheduled"));
    }

    // To the server a new meeting goes without a status, its blank texts as empty texts.
    void aNewMeetingOnTheServer() {
        SheetWorld w;
        QVERIFY(w.signInOnServer());
        // The answer has to be in place before the save, or the request would find none.
        w.h().server().on("POST", QStringLiteral("/v1/meetings"), FakeReply::success(Json::object()));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        typeInto(sheet->venueField()->editor(), QStringLiteral("  "), Typing::AfterClearing);
        const qsizetype toasts = w.h().toastLog().size();
        // Return in the venue field saves the sheet just as the button does.
        QTest::keyClick(sheet->venueField()->editor(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        const QList<RecordedRequest> sent = w.h().server().requestsTo(QStringLiteral("/v1/meetings"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].json.value("title", std::string()), std::string("Monthly meeting"));
        // The key must be present and hold null; at() throws if it is missing.
        QVERIFY(sent[0].json.at("status").is_null());
        // The fallback "-" tells a missing key from an empty text: with the key absent the
        // comparison would see "-" and fail.
        QCOMPARE(sent[0].json.value("venue", std::string("-")), std::string());
        QCOMPARE(sent[0].json.value("agenda", std::string("-")), std::string());
        QCOMPARE(sent[0].json.value("minutes", std::string("-")), std::string());
    }

    // A meeting carries two flags but the button has three segments: 0 scheduled, 1 held, 2
    // cancelled. The last row settles the overlap: with both flags set, held wins.
    void statusOfAMeeting_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("segment");
        QTest::newRow("scheduled") << false << false << 0;
        QTest::newRow("held") << true << false << 1;
        QTest::newRow("cancelled") << false << true << 2;
        QTest::newRow("held and cancelled") << true << true << 1;
    }
    void statusOfAMeeting() {
        QFETCH(bool, held);
        QFETCH(bool, cancelled);
        QFETCH(int, segment);
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        // Built by hand, since only the display is checked and nothing is saved. Code and date are
        // left out on purpose for the checks at the end.
        Meeting meeting;
        meeting.id = 4;
        meeting.title = QStringLiteral("March meeting");
        meeting.isHeld = held;
        meeting.isCancelled = cancelled;
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container(), meeting));
        QVERIFY(sheet);
        QCOMPARE(sheet->statusButton()->currentIndex(), segment);
        // Without a code there is no subtitle; without a date the next afternoon stands in.
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Edit meeting"));
        QVERIFY(!sheet->frame()->subtitleLabel());
        // The same proposal as for a new meeting, 17 March at 14:00, so the fields never show an
        // empty date.
        QCOMPARE(sheet->date(), QDateTime(QDate(2026, 3, 17), QTime(14, 0)));
    }

    // An existing meeting keeps its day and time, shows its code, and saves its status and minutes.
    void anExistingMeetingIsSaved() {
        // Changes only the status and the minutes of a stored meeting and makes sure the rest is
        // saved as it was.
        SheetWorld w(withAMeeting());
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        auto* sheet = w.open<MeetingSheet>(
            showMeetingSheet(w.page, w.container(), meetingCoded(w, QStringLiteral("MT-4"))));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->subtitleLabel()->text(), QStringLiteral("MT-4"));
        QCOMPARE(sheet->titleField()->text(), QStringLiteral("March meeting"));
        QCOMPARE(sheet->timeField()->valueText(), QStringLiteral("3:30 PM"));
        QCOMPARE(sheet->venueField()->text(), QStringLiteral("Church hall"));
        QCOMPARE(sheet->statusButton()->currentIndex(), 0);
        QVERIFY(w.h().tap(QStringLiteral("Held")));
        // The sheet's own word for the status is in lower case, while the store writes "Held", as
        // the stored row below shows.
        QCOMPARE(sheet->status(), QStringLiteral("held"));
        sheet->minutesField()->setText(QStringLiteral("  Loans approved.  "));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save meeting")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Meeting saved."));
        QVERIFY(w.closed());
        // Looked up again by its code, so the check is on the row as stored after the save and not
        // on the object the sheet was given.
        const Row row =
            w.group.find(QStringLiteral("meetings"), QStringLiteral("code"), QStringLiteral("MT-4"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Held"));
        QCOMPARE(row.value(QStringLiteral("minutes")).toString(), QStringLiteral("Loans approved."));
        // The day and time were never touched. A save that fell back to the proposal would have
        // stored 17 March at 14:00.
        QCOMPARE(row.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-28T15:30:00"));
    }

    // Three spaces are trimmed to nothing, so a title of blanks is refused like an empty one.
    void aBlankTitleIsRefused() {
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        typeInto(sheet->titleField()->editor(), QStringLiteral("   "), Typing::AfterClearing);
        // A copy of the whole group, not of the meetings alone, so that a refused save is seen to
        // leave no trace in any other table either.
        const QVariantMap before = w.group.contents();
        QTest::keyClick(sheet->titleField()->editor(), Qt::Key_Return);
        // Lets a save that started by mistake reach the store before the comparison.
        ScreenHarness::settle(5);
        QCOMPARE(sheet->titleField()->errorText(), QStringLiteral("Give the meeting a title"));
        QVERIFY(!sheet->isBusy());
        QCOMPARE(w.group.contents(), before);
    }

    // The role is judged at the save and not when the sheet opens: the treasurer gets the sheet
    // with its proposal, and an error toast after pressing the button.
    void aRefusalKeepsTheSheet() {
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Schedule meeting")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message,
                 QStringLiteral("Only the chairperson or the secretary can do that."));
        QVERIFY(w.h().lastToast()->error);
        // The sheet is the one overlay and stays open, ready for another try.
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!sheet->isBusy());
    }

    // Keeps the first save waiting on the server and tries the sheet's other ways to save
    // meanwhile. A second request would schedule the same meeting twice.
    void busyIgnoresASecondPressAndEnter() {
        SheetWorld w;
        QVERIFY(w.signInOnServer());
        w.h().server().defer("POST", QStringLiteral("/v1/meetings"));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container()));
        QVERIFY(sheet);
        QTest::keyClick(sheet->titleField()->editor(), Qt::Key_Return);
        // Waits until the request has reached the server, so that the presses below meet a sheet
        // that is really busy.
        VORIMO_TRY_COMPARE(w.h().server().pendingCount(), 1);
        QTest::keyClick(sheet->titleField()->editor(), Qt::Key_Return);
        // Key_Enter is the key on the number pad, a different code from Key_Return, so both have
        // to be held off.
        QTest::keyClick(sheet->venueField()->editor(), Qt::Key_Enter);
        // The agenda has several lines, where a plain Return starts a new one, so the attempt from
        // there is made with Ctrl and Return.
        QTest::keyClick(sheet->agendaField()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        QVERIFY(w.answerHeldSave(FakeReply::success(Json::object())));
        // Counted after the held answer was given, so a save that was merely put off until then
        // would be counted too.
        QCOMPARE(w.h().server().requestsTo(QStringLiteral("/v1/meetings")).size(), 1);
    }

    void namesEveryField() {
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        // An existing meeting is needed here: the three status segments and the minutes do not
        // appear on a new one.
        Meeting meeting;
        meeting.id = 4;
        meeting.title = QStringLiteral("March meeting");
        QVERIFY(w.open<MeetingSheet>(showMeetingSheet(w.page, w.container(), meeting)));
        for (const QString& name :
             {QStringLiteral("Title"), QStringLiteral("Date"), QStringLiteral("Time"),
              QStringLiteral("Venue"), QStringLiteral("Agenda"), QStringLiteral("Scheduled"),
              QStringLiteral("Held"), QStringLiteral("Cancelled"), QStringLiteral("Minutes"),
              QStringLiteral("Save meeting")})
            QVERIFY2(w.h().find(name), qPrintable(name + QStringLiteral(" in ") + w.h().names().join(u',')));
    }

    // Two rows, because a new and an existing meeting show different fields.
    void screenshots_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new") << false;
        QTest::newRow("edit") << true;
    }
    void screenshots() {
        QFETCH(bool, existing);
        // The group holds the meeting in both rows; only the edit row opens it.
        SheetWorld w(withAMeeting());
        QVERIFY(w.signIn(QStringLiteral("secretary")));
        std::optional<Meeting> meeting;
        if (existing)
            meeting = meetingCoded(w, QStringLiteral("MT-4"));
        auto* sheet = w.open<MeetingSheet>(showMeetingSheet(w.page, w.container(), meeting));
        QVERIFY(sheet);
        // The minutes field exists only when editing, so this must stay behind the condition; for
        // a new meeting the pointer is null.
        if (existing)
            sheet->minutesField()->setText(QStringLiteral("Opened with prayer.\nThree loans approved."));
        // The two rows use different name endings, so the second does not overwrite the pictures
        // of the first.
        for (const QString& path :
             w.h().screenshots(QStringLiteral("sheet-meeting-") +
                               (existing ? QStringLiteral("edit") : QStringLiteral("new"))))
            QVERIFY(!path.isEmpty());
    }
};

// As a program of its own, the test can be run alone, with a slot name as argument to run only
// that slot.
QTEST_MAIN(TestMeetingSheet)
#include "TestMeetingSheet.moc"
