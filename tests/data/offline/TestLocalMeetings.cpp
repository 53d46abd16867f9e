/*
 * Checks how LocalChamaRepository saves, deletes, lists and details meetings kept in the device's
 * own store, and how it answers requests it cannot serve. A test builds a fresh GroupFixture,
 * fills it with basicGroup, inserts meeting and document rows directly, then calls a repository
 * made for one login and compares the returned value or the stored rows. Meetings get ids in
 * insertion order from 1, so the calls with a literal 1 or 2 depend on which row goes in first,
 * and 99 stands for a meeting that does not exist. Documents point to a meeting by its code text,
 * not by its id.
 */
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::column;
using vorimo::test::errorOf;
using vorimo::test::expectApiError;
using vorimo::test::expectRefusalOfRow;
using vorimo::test::GroupFixture;
using vorimo::test::refusalColumns;
using vorimo::test::repoFor;
using vorimo::test::RepoOp;

namespace {

// Acts as the secretary, one of the two roles that the refusal message names as allowed to manage
// meetings, so edits and deletions get past the rights check.
LocalChamaRepository meetingsRepo(GroupFixture& f) {
    return test::repoFor(f, QStringLiteral("secretary"));
}

// Writes the row straight to the store, past the repository's own checks, and returns its id.
// Values in extra must win over the defaults here: listing uses it to blank the title and to
// change the date.
qint64 meeting(GroupFixture& f, const QString& code, const QString& status, const Row& extra = {}) {
    Row row{{QStringLiteral("code"), code},
            {QStringLiteral("title"), QStringLiteral("AGM")},
            {QStringLiteral("date"), QStringLiteral("2025-07-01T14:30:00")},
            {QStringLiteral("venue"), QStringLiteral("Church hall")},
            {QStringLiteral("status"), status},
            {QStringLiteral("agenda"), QStringLiteral("Elections")}};
    return f.insert(QStringLiteral("meetings"), row, extra);
}

// meetingCode is a QVariant so that a test can pass a null one and get a document filed under no
// meeting. The code is stored exactly as given, in whatever letter case.
qint64 document(GroupFixture& f, const QString& code, const QVariant& meetingCode, bool confidential) {
    return f.store().insert(QStringLiteral("documents"), {{QStringLiteral("code"), code},
                                                          {QStringLiteral("title"), code},
                                                          {QStringLiteral("meetingCode"), meetingCode},
                                                          {QStringLiteral("isConfidential"), confidential},
                                                          {QStringLiteral("fileName"), code + ".pdf"}});
}

// The text fields are untidy on purpose: a save must turn the venue into "Hall B", the agenda into
// "Budget" and the blank minutes into null.
MeetingInput meetingInput(const QString& title, std::optional<QString> status = std::nullopt) {
    MeetingInput in;
    in.title = title;
    // One-digit hour, minute and second show whether the stored text is zero-padded: 9:05:07 must
    // become T09:05:07.
    in.date = QDateTime(QDate(2025, 7, 12), QTime(9, 5, 7));
    in.venue = QStringLiteral("  Hall B ");
    in.agenda = QStringLiteral(" Budget ");
    in.minutes = QStringLiteral("   ");
    in.status = std::move(status);
    return in;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake, which then runs once per row with a new fixture.
class TestLocalMeetings : public QObject {
    Q_OBJECT

private slots:
    // Meetings: MT1 (id 1) from the server, APP-MT-1 (id 2) made on the device.
    void refusals_data() {
        // Must come before the first newRow, because Qt Test needs the columns declared first. The
        // rows then give login, operation, status and message in that order.
        refusalColumns();
        const QString managers = QStringLiteral("Only the chairperson or the secretary can do that.");
        QTest::newRow("treasurer adds") << "treasurer"
                                        << "add" << 403 << managers;
        QTest::newRow("member deletes") << "M001"
                                        << "delete device meeting" << 403 << managers;
        // Two faults at once, a login without the right and a blank title. The 403 shows that
        // rights are checked before the input.
        QTest::newRow("right before title") << "treasurer"
                                            << "add untitled" << 403 << managers;
        QTest::newRow("blank title") << "chair"
                                     << "add untitled" << 422 << "Give the meeting a title.";
        // Again two faults: an empty title and the unknown id 99. The 422 shows that the title is
        // checked before the meeting is looked up.
        QTest::newRow("title before lookup")
            << "chair"
            << "edit untitled, no meeting" << 422 << "Give the meeting a title.";
        QTest::newRow("edit, no meeting") << "chair"
                                          << "edit, no meeting" << 404 << "Meeting not found.";
        QTest::newRow("delete, no meeting") << "secretary"
                                            << "delete, no meeting" << 404 << "Meeting not found.";
        // A plain member may open a meeting's detail, so the answer is 404 for the unknown id and
        // not 403.
        QTest::newRow("detail, no meeting") << "M001"
                                            << "detail, no meeting" << 404 << "Meeting not found.";
        // The administrator passes the rights check, although the message for the others names
        // just the chairperson and the secretary. What stops the deletion is the code MT1, which
        // lacks the APP-MT- start of a meeting made on the device.
        QTest::newRow("server's meeting") << "admin"
                                          << "delete server meeting" << 422
                                          << "MT1 is on the server - cancel it instead, or delete it there.";
    }
    void refusals() {
        // Static, so built once and shared by the data rows. That works because the lambdas
        // capture nothing and get the repository of the current fixture as an argument.
        static const QHash<QString, RepoOp> ops{
            {"add", [](auto& r) { return errorOf(r.saveMeeting(std::nullopt, meetingInput("AGM"))); }},
            {"add untitled",
             [](auto& r) { return errorOf(r.saveMeeting(std::nullopt, meetingInput("  "))); }},
            {"edit untitled, no meeting",
             [](auto& r) { return errorOf(r.saveMeeting(99, meetingInput(""))); }},
            {"edit, no meeting", [](auto& r) { return errorOf(r.saveMeeting(99, meetingInput("AGM"))); }},
            {"delete device meeting", [](auto& r) { return errorOf(r.deleteMeeting(2)); }},
            {"delete server meeting", [](auto& r) { return errorOf(r.deleteMeeting(1)); }},
            {"delete, no meeting", [](auto& r) { return errorOf(r.deleteMeeting(99)); }},
            {"detail, no meeting", [](auto& r) { return errorOf(r.meeting(99)); }},
        };
        GroupFixture f;
        f.basicGroup();
        // Keep this order: the table deletes ids 1 and 2 by number, so swapping the two inserts
        // would aim "delete server meeting" at the APP-MT-1 row.
        meeting(f, QStringLiteral("MT1"), QStringLiteral("Held"));
        meeting(f, QStringLiteral("APP-MT-1"), QStringLiteral("Scheduled"));
        // Gets just the fixture and the table, so the login, the operation's name and the expected
        // answer come from the current data row.
        expectRefusalOfRow(f, ops);
    }

    // Answered at once, for anybody, without a status: the device keeps no register.
    void serverOnly_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        const QString kept =
            QStringLiteral("The attendance register, fines and notices are kept on the Vorimo "
                           "server. Sign in with the server to use them.");
        QTest::newRow("attendance") << "attendance" << kept;
        QTest::newRow("attendance fines") << "fines" << kept;
        QTest::newRow("meeting notice") << "notice" << kept;
        QTest::newRow("M-Pesa prompt")
            << "payment"
            << "M-Pesa payments need the Vorimo server. Sign in with the server to pay, "
               "or ask the treasurer to record it.";
    }
    void serverOnly() {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        static const QHash<QString, RepoOp> ops{
            {"attendance", [](auto& r) { return errorOf(r.saveAttendance(1, {AttendanceRow{}})); }},
            {"fines", [](auto& r) { return errorOf(r.applyAttendanceFines(1)); }},
            {"notice", [](auto& r) { return errorOf(r.sendMeetingNotice(1)); }},
            {"payment",
             [](auto& r) {
                 return errorOf(r.requestPayment({500, QStringLiteral("0712345678")}));
             }},
        };
        GroupFixture f;
        f.basicGroup();
        const qint64 id = meeting(f, QStringLiteral("MT1"), QStringLiteral("Held"));
        // The operations above use the literal id 1. This proves that the meeting exists, so the
        // answer cannot be due to a missing one.
        QCOMPARE(id, qint64(1));
        // A snapshot of the whole store, compared after the loop to show that none of the calls
        // wrote anything.
        const QVariantMap before = f.contents();
        // The secretary, who may manage meetings, and a plain member must get the same words, so
        // the answer does not depend on rights.
        for (const QString& login :
             {QStringLiteral("secretary"), QStringLiteral("M001"), QStringLiteral("gone")}) {
            LocalChamaRepository repo = repoFor(f, login);
            // The bare error is wrapped in an Outcome because the helper checks outcomes. The
            // nullopt means that the error carries no HTTP status, unlike the 403, 404 and 422 of
            // refusals.
            expectApiError(test::Outcome<void>{ops.value(operation)(repo)}, std::nullopt, message);
            // A failed check inside the helper returns from the helper alone, so without this test
            // the loop would run on with the next login.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(f.contents(), before);
    }

    // Two exact lower-case words are recognised, "held" and "cancelled", and they are stored with
    // a capital. The other inputs here fall back to "Scheduled" instead of being refused.
    void newMeetingStatus_data() {
        QTest::addColumn<std::optional<QString>>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("none") << std::optional<QString>() << "Scheduled";
        QTest::newRow("held") << std::optional<QString>("held") << "Held";
        QTest::newRow("cancelled") << std::optional<QString>("cancelled") << "Cancelled";
        // The stored spelling is not accepted as input: the comparison minds letter case, so
        // "Held" ends up as "Scheduled".
        QTest::newRow("Held with a capital") << std::optional<QString>("Held") << "Scheduled";
        QTest::newRow("anything else") << std::optional<QString>("postponed") << "Scheduled";
    }
    void newMeetingStatus() {
        QFETCH(std::optional<QString>, given);
        QFETCH(QString, stored);
        GroupFixture f;
        f.basicGroup();
        QVERIFY(
            await(repoFor(f, QStringLiteral("chair")).saveMeeting(std::nullopt, meetingInput(" AGM ", given)))
                .ok());

        const QList<Row> rows = f.rows(QStringLiteral("meetings"));
        QCOMPARE(rows.size(), 1);
        const Row& row = rows.first();
        // The prefix marks a meeting as made on the device, which is what later allows
        // deleteMeeting to remove it.
        QVERIFY(column(row, "code").startsWith(QStringLiteral("APP-MT-")));
        QCOMPARE(column(row, "status"), stored);
        QCOMPARE(column(row, "title"), QStringLiteral("AGM"));
        QCOMPARE(column(row, "date"), QStringLiteral("2025-07-12T09:05:07"));
        QCOMPARE(column(row, "venue"), QStringLiteral("Hall B"));
        QCOMPARE(column(row, "agenda"), QStringLiteral("Budget"));
        // Text of blanks alone is stored as null, not as an empty string.
        QVERIFY(row.value(QStringLiteral("minutes")).isNull());
        // A constant can be expected here because the time comes from the fixture's fixed clock
        // and not from the real one.
        QCOMPARE(column(row, "updatedAt"), QStringLiteral("2025-06-15T10:00:00"));
    }

    // Saves the same meeting twice, first without a status and then with one, to show which fields
    // an edit keeps and which it overwrites.
    void editing() {
        GroupFixture f;
        f.basicGroup();
        const qint64 id = meeting(f, QStringLiteral("MT1"), QStringLiteral("Held"));
        MeetingInput in = meetingInput(QStringLiteral("AGM 2025"));
        // The stored venue is "Church hall". Unlike a missing status, blank text is not read as
        // "leave as it is".
        in.venue = QStringLiteral("  ");
        in.minutes = QStringLiteral("Chair re-elected");
        QVERIFY(await(meetingsRepo(f).saveMeeting(id, in)).ok());

        Row row = f.find(QStringLiteral("meetings"), QStringLiteral("code"), QStringLiteral("MT1"));
        QCOMPARE(column(row, "title"), QStringLiteral("AGM 2025"));
        QCOMPARE(column(row, "status"), QStringLiteral("Held")); // no status given: kept
        QVERIFY(row.value(QStringLiteral("venue")).isNull());    // a blank venue clears it
        QCOMPARE(column(row, "minutes"), QStringLiteral("Chair re-elected"));
        // Still one row, so the edit changed MT1 in place and did not add a device meeting.
        QCOMPARE(f.rows(QStringLiteral("meetings")).size(), 1);

        // The rest of the input stays the same, so the change comes from the status alone. An edit
        // maps the lower-case word just as a new meeting does.
        in.status = QStringLiteral("cancelled");
        QVERIFY(await(meetingsRepo(f).saveMeeting(id, in)).ok());
        row = f.find(QStringLiteral("meetings"), QStringLiteral("code"), QStringLiteral("MT1"));
        QCOMPARE(column(row, "status"), QStringLiteral("Cancelled"));
    }

    void deletingKeepsTheDocuments() {
        GroupFixture f;
        f.basicGroup();
        // The code is in lower case, so the check for a device-made meeting must ignore case, or
        // the deletion would be refused. The document names the same code in capitals.
        const qint64 id = meeting(f, QStringLiteral("app-mt-7"), QStringLiteral("Scheduled"));
        document(f, QStringLiteral("DOC1"), QStringLiteral("APP-MT-7"), false);
        QVERIFY(await(meetingsRepo(f).deleteMeeting(id)).ok());

        QCOMPARE(f.rows(QStringLiteral("meetings")).size(), 0);
        const auto docs = await(meetingsRepo(f).documents(false));
        QVERIFY(docs.ok());
        QCOMPARE(docs.value->size(), 1);
        // The id is worked out from the code when documents are read. With the meeting gone
        // nothing matches, so the document is listed without a meeting.
        QCOMPARE(docs.value->first().meetingId, std::nullopt);
        // The stored text stays as it was: deletion does not clean up the references to the
        // meeting.
        QCOMPARE(f.rows(QStringLiteral("documents")).first().value(QStringLiteral("meetingCode")).toString(),
                 QStringLiteral("APP-MT-7"));
    }

    void listing() {
        GroupFixture f;
        f.basicGroup();
        meeting(f, QStringLiteral("MT1"), QStringLiteral("Held"),
                {{QStringLiteral("minutes"), QStringLiteral("Done")}});
        meeting(f, QStringLiteral("MT2"), QStringLiteral("Cancelled"),
                {{QStringLiteral("title"), QVariant()}});
        // Written with a space where the other rows have a T. Both forms must be read, as this
        // date also decides the order.
        meeting(f, QStringLiteral("MT3"), QStringLiteral("Scheduled"),
                {{QStringLiteral("date"), QStringLiteral("2025-08-01 18:00:00")}});

        // Both calls must give a plain member the same three meetings with the same details.
        for (const bool mine : {false, true}) {
            LocalChamaRepository repo = repoFor(f, QStringLiteral("M001"));
            const auto listed = await(mine ? repo.myMeetings() : repo.meetings());
            QVERIFY(listed.ok());
            const QList<Meeting>& m = *listed.value;
            QCOMPARE(m.size(), 3);
            QCOMPARE(m[0].code, std::optional<QString>(QStringLiteral("MT3"))); // newest first
            QCOMPARE(m[0].isScheduled, true);
            QCOMPARE(m[0].date, std::optional<QDateTime>(QDateTime(QDate(2025, 8, 1), QTime(18, 0))));
            // MT1 and MT2 share the date 2025-07-01 14:30, so the tie is broken by the higher id:
            // MT2 comes before MT1.
            QCOMPARE(m[1].title, QStringLiteral("Meeting"));
            QCOMPARE(m[1].isCancelled, true);
            QCOMPARE(m[1].statusName, std::optional<QString>(QStringLiteral("Cancelled")));
            const Meeting& held = m[2];
            QCOMPARE(held.id, qint64(1));
            QCOMPARE(held.isHeld, true);
            QCOMPARE(held.isScheduled, false);
            QCOMPARE(held.title, QStringLiteral("AGM"));
            QCOMPARE(held.venue, std::optional<QString>(QStringLiteral("Church hall")));
            QCOMPARE(held.agenda, std::optional<QString>(QStringLiteral("Elections")));
            QCOMPARE(held.minutes, std::optional<QString>(QStringLiteral("Done")));
            // Without a register on the device the counts are 0, and the member's own attendance
            // is empty rather than "absent".
            QCOMPARE(held.registered, qint64(0));
            QCOMPARE(held.present, qint64(0));
            QCOMPARE(held.absent, qint64(0));
            QCOMPARE(held.finesApplied, false);
            QCOMPARE(held.myAttendance, std::nullopt);
        }
    }

    // The detail holds the documents filed under the meeting's code in any letter case; a member
    // does not see the confidential ones.
    void detail_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("documents");
        // The documents come in the reverse of the order in which they were inserted. DOC2 is the
        // confidential one, so it drops out of the member's list.
        QTest::newRow("officer") << "treasurer" << QStringList{"DOC3", "DOC2", "DOC1"};
        QTest::newRow("member") << "M001" << QStringList{"DOC3", "DOC1"};
    }
    void detail() {
        QFETCH(QString, login);
        QFETCH(QStringList, documents);
        GroupFixture f;
        f.basicGroup();
        const qint64 id = meeting(f, QStringLiteral("MT1"), QStringLiteral("Held"));
        // MT2 with DOC4, and DOC5 without a meeting, are there to be left out of MT1's detail.
        meeting(f, QStringLiteral("MT2"), QStringLiteral("Held"));
        document(f, QStringLiteral("DOC1"), QStringLiteral("MT1"), false);
        document(f, QStringLiteral("DOC2"), QStringLiteral("mt1"), true);
        document(f, QStringLiteral("DOC3"), QStringLiteral("Mt1"), false);
        document(f, QStringLiteral("DOC4"), QStringLiteral("MT2"), false);
        document(f, QStringLiteral("DOC5"), QVariant(), false);

        const auto detail = await(repoFor(f, login).meeting(id));
        QVERIFY(detail.ok());
        QCOMPARE(detail.value->meeting.code, std::optional<QString>(QStringLiteral("MT1")));
        QCOMPARE(detail.value->attendance.size(), 0);
        QStringList codes;
        for (const GroupDocument& d : detail.value->documents) {
            codes << d.code.value_or(QString());
            // DOC2 and DOC3 store "mt1" and "Mt1", yet they too must be linked to the meeting's id
            // and title.
            QCOMPARE(d.meetingId, std::optional<qint64>(id));
            QCOMPARE(d.meetingTitle, std::optional<QString>(QStringLiteral("AGM")));
        }
        QCOMPARE(codes, documents);
    }
};

// Runs with a core application and no GUI. The moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalMeetings)
#include "TestLocalMeetings.moc"
