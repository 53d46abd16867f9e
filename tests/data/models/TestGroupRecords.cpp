/*
 * Checks how records about a group's activity are read from JSON, from single payouts and meetings
 * up to the dashboard and a member's own summary. For each record a _data method supplies JSON
 * bytes with the expected record, and its partner parses the bytes, calls fromJson and compares
 * the two as wholes. A field not named in an expected record therefore has to come out at its
 * default. The tables share a pattern: a filled object, an empty one and, usually, values of the
 * wrong type. Three tests without tables cover copyWith and the getters of Figures.
 */
#include "data/models/ChamaPage.h"
#include "data/models/Dashboard.h"
#include "data/models/GroupDocument.h"
#include "data/models/MeetingDetail.h"
#include "data/models/MySummary.h"

#include "RecordText.h"

#include <QTest>

using namespace vorimo;

// QTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test of its own; it is called to fill the table before the slot with the matching name runs.
class TestGroupRecords final : public QObject {
    Q_OBJECT

private slots:
    void payoutFromJson_data();
    void payoutFromJson();
    void rotationFromJson_data();
    void rotationFromJson();
    void chamaPageFromJson_data();
    void chamaPageFromJson();
    void meetingFromJson_data();
    void meetingFromJson();
    void attendanceRowFromJson_data();
    void attendanceRowFromJson();
    void attendanceRowCopyWithChangesOnlyTheStatus();
    void groupDocumentFromJson_data();
    void groupDocumentFromJson();
    void meetingDetailFromJson_data();
    void meetingDetailFromJson();
    void dashboardFromJson_data();
    void dashboardFromJson();
    void figuresGettersReadTheirOwnKey();
    void figuresWithoutObjectAnswerZero();
    void mySummaryFromJson_data();
    void mySummaryFromJson();
};

namespace {

// The result is in local time with zero seconds. Left-out hours and minutes mean midnight, which
// is what a JSON date without a time is expected to give.
QDateTime recordTime(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

void TestGroupRecords::payoutFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Payout>("expected");
    // The status name and netAmount have no field in Payout and must be passed over without harm.
    // The date 2024-03-05 has no time and becomes midnight.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "id": 1, "round": 2, "memberId": 12, "code": "CP-0001", "memberName": "Jane", "amount": 24000,
        "serviceFee": 200, "paidOn": "2024-03-05", "month": "March", "notes": "cycle 2", "isScheduled": true,
        "status": {"name": "Scheduled"}, "netAmount": 23800})")
                                               << Payout{.id = 1,
                                                         .round = 2,
                                                         .memberId = 12,
                                                         .code = "CP-0001",
                                                         .memberName = "Jane",
                                                         .amount = 24000,
                                                         .serviceFee = 200,
                                                         .paidOn = recordTime(2024, 3, 5),
                                                         .month = "March",
                                                         .notes = "cycle 2",
                                                         .isScheduled = true};
    QTest::newRow("empty object") << QByteArray("{}") << Payout{};
    // Either flag is enough: the payout's own isScheduled is false, the one inside status is true,
    // and the result is true. The next row shows that two false flags stay false.
    QTest::newRow("scheduled only by its status")
        << QByteArray(R"({"isScheduled": false, "status": {"isScheduled": true}})")
        << Payout{.isScheduled = true};
    QTest::newRow("neither flag") << QByteArray(R"({"isScheduled": false, "status": {"isScheduled": false}})")
                                  << Payout{};
    // Numbers and flags sent as text are still read: "12" gives 12, and "True" counts despite its
    // capital. The text "two" is not a number, so round keeps its default, and a status that is
    // not an object adds nothing.
    QTest::newRow("mistyped")
        << QByteArray(
               R"({"id": "1", "round": "two", "memberId": "12", "amount": "24000", "isScheduled": "True", "status": "x"})")
        << Payout{.id = 1, .memberId = 12, .amount = 24000, .isScheduled = true};
}

void TestGroupRecords::payoutFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Payout, expected);
    // QByteArray ends its data with a zero byte, which parse needs to find the end of a plain char
    // pointer.
    QCOMPARE(Payout::fromJson(Json::parse(input.constData())), expected);
}

void TestGroupRecords::rotationFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Rotation>("expected");
    // The inner braces fill memberId, memberName, turns and isOwed by position, so a change in the
    // field order of RotationMember has to be followed here. The keys lastPaidOn and next are
    // ignored.
    QTest::newRow("complete, with extra keys")
        << QByteArray(R"({
        "cycle": 3, "members": [{"memberId": 12, "memberName": "Jane", "turns": 2, "isOwed": false,
                                  "lastPaidOn": "2024-03-05"},
                                 {"memberId": 13, "memberName": "Amina", "turns": 1, "isOwed": true}],
        "owed": ["Amina"], "next": "Amina"})")
        << Rotation{
               .cycle = 3, .members = {{12, "Jane", 2, false}, {13, "Amina", 1, true}}, .owed = {"Amina"}};
    // Both sides rest on defaults, so this row proves that a missing key and a default-built
    // Rotation agree; it does not by itself pin the value of cycle.
    QTest::newRow("empty object: cycle 1") << QByteArray("{}") << Rotation{};
    // A member that is plain text is dropped, while an object with just turns is kept, with "4"
    // read as 4. A single text for owed does not become a list of one name.
    QTest::newRow("mistyped")
        << QByteArray(R"({"cycle": "2", "members": ["Jane", {"turns": "4"}], "owed": "Amina"})")
        << Rotation{.cycle = 2, .members = {{.turns = 4}}};
    // In a list of texts nothing is dropped: null becomes the text "null" and 7 becomes "7". This
    // differs from lists of records, where entries that are not objects disappear.
    QTest::newRow("owed names keep their text forms")
        << QByteArray(R"({"owed": ["Amina", null, 7]})") << Rotation{.owed = {"Amina", "null", "7"}};
}

void TestGroupRecords::rotationFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Rotation, expected);
    QCOMPARE(Rotation::fromJson(Json::parse(input.constData())), expected);
}

void TestGroupRecords::chamaPageFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<ChamaPage>("expected");
    // The sums are nested in totals in the JSON but are fields of the page itself, so netPaid and
    // fees are lifted out. The count beside them is not kept.
    QTest::newRow("complete") << QByteArray(R"({
        "payouts": [{"id": 1, "amount": 24000}], "scheduled": [{"id": 2, "isScheduled": true}],
        "rotation": {"cycle": 2, "owed": ["Amina"]}, "totals": {"netPaid": 47600, "fees": 400, "count": 2}})")
                              << ChamaPage{.payouts = {{.id = 1, .amount = 24000}},
                                           .scheduled = {{.id = 2, .isScheduled = true}},
                                           .rotation = {.cycle = 2, .owed = {"Amina"}},
                                           .netPaid = 47600,
                                           .fees = 400};
    QTest::newRow("empty object") << QByteArray("{}") << ChamaPage{};
    // A single object is not taken as a list of one payout, and an array in place of the rotation
    // leaves the default rotation. The text "100.5" still gives an amount.
    QTest::newRow("mistyped")
        << QByteArray(R"({"payouts": {"id": 1}, "rotation": [], "totals": {"netPaid": "100.5"}})")
        << ChamaPage{.netPaid = 100.5};
}

void TestGroupRecords::chamaPageFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(ChamaPage, expected);
    QCOMPARE(ChamaPage::fromJson(Json::parse(input.constData())), expected);
}

void TestGroupRecords::meetingFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Meeting>("expected");
    // The status object feeds statusName and the three state flags, while the rest comes from the
    // top level. The seconds are cut off rather than rounded: 14:07:59 becomes 14:07.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "code": "MT-0001", "status": {"name": "Held", "isHeld": true, "isCancelled": false, "isScheduled": false},
        "finesApplied": true, "registered": 10, "id": 4, "title": "March meeting", "date": "2024-03-05T14:07:59",
        "venue": "Hall", "agenda": "Loans", "minutes": "Agreed", "present": 8, "absent": 2, "myAttendance": "Present",
        "documents": 3})")
                                               << Meeting{.code = "MT-0001",
                                                          .isHeld = true,
                                                          .finesApplied = true,
                                                          .registered = 10,
                                                          .id = 4,
                                                          .title = "March meeting",
                                                          .date = recordTime(2024, 3, 5, 14, 7),
                                                          .venue = "Hall",
                                                          .agenda = "Loans",
                                                          .minutes = "Agreed",
                                                          .statusName = "Held",
                                                          .present = 8,
                                                          .absent = 2,
                                                          .myAttendance = "Present"};
    QTest::newRow("empty object") << QByteArray("{}") << Meeting{};
    // A status sent as text sets neither the name nor a flag. The count 2.5 is cut to 2, and the
    // date "tomorrow" cannot be read and leaves the default. An empty venue equals an unset one,
    // but the blank in agenda is kept, so texts are not trimmed.
    QTest::newRow("mistyped")
        << QByteArray(
               R"({"status": "Held", "present": "8", "absent": 2.5, "venue": "", "agenda": " ", "date": "tomorrow",
            "finesApplied": "true", "registered": null})")
        << Meeting{.finesApplied = true, .agenda = " ", .present = 8, .absent = 2};
}

void TestGroupRecords::meetingFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Meeting, expected);
    QCOMPARE(Meeting::fromJson(Json::parse(input.constData())), expected);
}

void TestGroupRecords::attendanceRowFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<AttendanceRow>("expected");
    // The values are given by position: member id, name, number, status, fine, notes. Swapping two
    // fields of the same type in AttendanceRow would still compile but put these values in the
    // wrong place.
    QTest::newRow("complete, with extra keys")
        << QByteArray(
               R"({"memberId": 12, "memberName": "Jane", "memberNumber": "M005", "status": "Absent", "fine": 200,
            "notes": "sick", "phone": "0712"})")
        << AttendanceRow{12, "Jane", "M005", "Absent", 200.0, "sick"};
    // Without a status the row stays unmarked instead of counting as present or absent.
    QTest::newRow("empty object: not marked") << QByteArray("{}") << AttendanceRow{};
    // A null status means the same as a missing one, and an empty note the same as no note. The id
    // and the fine are read from their text forms.
    QTest::newRow("mistyped") << QByteArray(
                                     R"({"memberId": "12", "fine": "150", "status": null, "notes": ""})")
                              << AttendanceRow{.memberId = 12, .fine = 150.0};
    // The text cannot be read as a number, so the fine keeps its default and the row as a whole is
    // still accepted.
    QTest::newRow("unreadable fine is none") << QByteArray(R"({"fine": "none"})") << AttendanceRow{};
}

void TestGroupRecords::attendanceRowFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(AttendanceRow, expected);
    QCOMPARE(AttendanceRow::fromJson(Json::parse(input.constData())), expected);
}

void TestGroupRecords::attendanceRowCopyWithChangesOnlyTheStatus() {
    const AttendanceRow absent{12, "Jane", "M005", "Absent", 200.0, "sick"};
    // The brace-built record needs its own parentheses: the preprocessor does not treat braces as
    // grouping, and their commas would split it into more arguments for QCOMPARE.
    QCOMPARE(absent.copyWith("Present"), (AttendanceRow{12, "Jane", "M005", "Present", 200.0, "sick"}));
    // Passing nullopt clears the status; it does not mean "leave as it is". The fine and the notes
    // stay in both cases, even when the status no longer fits them.
    QCOMPARE(absent.copyWith(std::nullopt), (AttendanceRow{12, "Jane", "M005", std::nullopt, 200.0, "sick"}));
    // The source row must still be absent, since copyWith returns a changed copy.
    QCOMPARE(absent.status, "Absent");
}

void TestGroupRecords::groupDocumentFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<GroupDocument>("expected");
    // The extra memberName is ignored. The order of the tags is part of the comparison, so they
    // must come out as sent.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "code": "DOC-1", "categoryId": 2, "description": "Signed", "meetingId": 4, "meetingTitle": "March meeting",
        "uploadedBy": "jane", "id": 9, "title": "Minutes", "category": "Minutes", "date": "2024-03-05",
        "fileName": "minutes.pdf", "fileSize": 2048, "isConfidential": true, "tags": ["minutes", "2024"],
        "memberName": "Jane"})")
                                               << GroupDocument{.code = "DOC-1",
                                                                .categoryId = 2,
                                                                .description = "Signed",
                                                                .meetingId = 4,
                                                                .meetingTitle = "March meeting",
                                                                .uploadedBy = "jane",
                                                                .id = 9,
                                                                .title = "Minutes",
                                                                .category = "Minutes",
                                                                .date = recordTime(2024, 3, 5),
                                                                .fileName = "minutes.pdf",
                                                                .fileSize = 2048,
                                                                .isConfidential = true,
                                                                .tags = {"minutes", "2024"}};
    QTest::newRow("empty object: no tags") << QByteArray("{}") << GroupDocument{};
    // The whole text "minutes, 2024" is not split at its comma, so no tags result. The number 1
    // does not count as true for isConfidential, and "none" gives no meeting id, whereas "2048"
    // and "2" are read as numbers.
    QTest::newRow("mistyped")
        << QByteArray(
               R"({"fileSize": "2048", "categoryId": "2", "meetingId": "none", "tags": "minutes, 2024", "isConfidential": 1})")
        << GroupDocument{.categoryId = 2, .fileSize = 2048};
}

void TestGroupRecords::groupDocumentFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(GroupDocument, expected);
    QCOMPARE(GroupDocument::fromJson(Json::parse(input.constData())), expected);
}

void TestGroupRecords::meetingDetailFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<MeetingDetail>("expected");
    // The text "x" among the attendance rows is left out, and the valid row before it is kept. One
    // bad entry must not cost the whole list.
    QTest::newRow("complete") << QByteArray(R"({
        "meeting": {"id": 4, "title": "March meeting"},
        "attendance": [{"memberId": 12, "status": "Present"}, "x"],
        "documents": [{"id": 9, "title": "Minutes"}]})")
                              << MeetingDetail{.meeting = {.id = 4, .title = "March meeting"},
                                               .attendance = {{.memberId = 12, .status = "Present"}},
                                               .documents = {{.id = 9, .title = "Minutes"}}};
    QTest::newRow("empty object") << QByteArray("{}") << MeetingDetail{};
    // The number 4 is not taken as a meeting id; the meeting stays at its defaults. Attendance
    // sent as one object gives an empty list, not one row.
    QTest::newRow("meeting not an object")
        << QByteArray(R"({"meeting": 4, "attendance": {"memberId": 12}})") << MeetingDetail{};
}

void TestGroupRecords::meetingDetailFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(MeetingDetail, expected);
    QCOMPARE(MeetingDetail::fromJson(Json::parse(input.constData())), expected);
}

void TestGroupRecords::dashboardFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Dashboard>("expected");
    // The second value of a cash flow row, moneyIn, is contributions plus repayments: 100 + 50 =
    // 150. Loans, payouts and expenses do not lower it, and runningCash is taken as sent, 80, not
    // worked out from the others.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "figures": {"activeMembers": 12},
        "cashFlow": [{"label": "Mar", "contributions": 100, "repayments": 50, "loansOut": 70, "chamaPayouts": 5,
                      "expenses": 1, "runningCash": 80}],
        "dueSoon": [{"id": 3, "code": "LN-0003"}],
        "rotation": {"cycle": 2},
        "recentContributions": [{"amount": 2500}],
        "alerts": []})")
                                               << Dashboard{.figures = {.values = {{"activeMembers", 12}}},
                                                            .cashFlow = {{"Mar", 150, 80}},
                                                            .dueSoon = {{.id = 3, .code = "LN-0003"}},
                                                            .rotation = {.cycle = 2},
                                                            .recentContributions = {{.amount = 2500}}};
    QTest::newRow("empty object") << QByteArray("{}") << Dashboard{};
    // The sum treats an unreadable part as zero: "100" plus "x" gives 100. The label 3 turns into
    // text, a null runningCash becomes 0, and the array in place of figures leaves them empty.
    QTest::newRow("mistyped") << QByteArray(R"({
        "figures": [1, 2], "cashFlow": [{"label": 3, "contributions": "100", "repayments": "x", "runningCash": null}],
        "rotation": "none", "dueSoon": "none"})")
                              << Dashboard{.cashFlow = {{"3", 100, 0}}};
}

void TestGroupRecords::dashboardFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Dashboard, expected);
    QCOMPARE(Dashboard::fromJson(Json::parse(input.constData())), expected);
}

// Because the values differ, a getter that reads a neighbour's key returns a number that fails its
// comparison.
void TestGroupRecords::figuresGettersReadTheirOwnKey() {
    // Every figure has its own value, sent in a mix of numbers, texts and other letter case.
    const Figures f = Figures::fromJson(Json::parse(R"({
        "activeMembers": 12, "openLoans": "5", "OVERDUELOANS": 2, "pendingContributions": 3.9,
        "pendingLoanApplications": 4, "pendingWelfareClaims": 6, "freshPrincipalDisbursed": 1000.5,
        "groupNetWorth": "250000", "interestPlusMonthlyFee": 700, "outstandingBalance": 8700,
        "overdueAmount": 1200, "totalChama": 48000, "TotalContributions": 300000, "totalRepaid": 2000,
        "trueCashAvailable": 45000.25, "membersOnPenaltyRate": ["Jane", "Amina"]})"));
    QCOMPARE(f.activeMembers(), 12);
    QCOMPARE(f.openLoans(), 5);
    // The key was sent as OVERDUELOANS, so figures are found whatever the letter case of their
    // keys.
    QCOMPARE(f.overdueLoans(), 2);
    // The value sent is 3.9. A count is cut to its whole part, so 3 is right and a rounded 4 would
    // fail.
    QCOMPARE(f.pendingContributions(), 3);
    QCOMPARE(f.pendingLoanApplications(), 4);
    QCOMPARE(f.pendingWelfareClaims(), 6);
    QCOMPARE(f.freshPrincipalDisbursed(), 1000.5);
    // This amount was sent as the text "250000" and must come back as a number, like the count of
    // open loans above.
    QCOMPARE(f.groupNetWorth(), 250000.0);
    QCOMPARE(f.interestPlusMonthlyFee(), 700.0);
    QCOMPARE(f.outstandingBalance(), 8700.0);
    QCOMPARE(f.overdueAmount(), 1200.0);
    QCOMPARE(f.totalChama(), 48000.0);
    QCOMPARE(f.totalContributions(), 300000.0);
    QCOMPARE(f.totalRepaid(), 2000.0);
    QCOMPARE(f.trueCashAvailable(), 45000.25);
    // The one getter here that returns names instead of a number; the order sent is kept.
    QCOMPARE(f.membersOnPenaltyRate(), (QStringList{"Jane", "Amina"}));
}

// Covers three ways for a figure to be missing: no figures key at all, a value that is not an
// object, and keys whose values cannot be read. Each must answer zero or an empty list, so callers
// need no check of their own.
void TestGroupRecords::figuresWithoutObjectAnswerZero() {
    const Dashboard d = Dashboard::fromJson(Json::parse(R"({"cashFlow": []})"));
    QCOMPARE(d.figures.activeMembers(), 0);
    QCOMPARE(d.figures.trueCashAvailable(), 0.0);
    QVERIFY(d.figures.membersOnPenaltyRate().isEmpty());
    // The JSON here is the bare text "12", quotes included. It parses without error but has no
    // keys, so its digits must not end up in a figure.
    const Figures notObject = Figures::fromJson(Json::parse(R"("12")"));
    QCOMPARE(notObject.openLoans(), 0);
    // The word five is not a number and gives 0. One name as plain text is not wrapped into a
    // list, the same rule as for owed and tags above.
    const Figures unreadable =
        Figures::fromJson(Json::parse(R"({"openLoans": "five", "membersOnPenaltyRate": "Jane"})"));
    QCOMPARE(unreadable.openLoans(), 0);
    QVERIFY(unreadable.membersOnPenaltyRate().isEmpty());
}

namespace {
// Built field by field: g++ 12 at -O2 misreads the nested designated form as uninitialised.
MySummary completeSummary() {
    MySummary s;
    s.profile.member.id = 12;
    s.profile.member.fullName = "Jane";
    // Puts one default entry into the list so that the next line can set its amount by index; on
    // an empty list that index would be out of range.
    s.profile.contributions = {Contribution{}};
    s.profile.contributions[0].amount = 2500;
    s.profile.fines = {Fine{}};
    s.profile.fines[0].amount = 200;
    s.profile.applications = {LoanApplication{}};
    s.profile.applications[0].id = 5;
    s.cycle = 3;
    s.myTurns = 2;
    s.isOwed = true;
    Meeting next;
    next.id = 4;
    next.title = "April meeting";
    // Meeting and rules are filled as locals first and then assigned whole.
    s.nextMeeting = next;
    Rules rules;
    rules.monthlyContribution = 2500;
    s.rules = rules;
    return s;
}
} // namespace

void TestGroupRecords::mySummaryFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<MySummary>("expected");
    // The JSON is flat where the record is nested: member, contributions, fines and applications
    // sit at the top level but belong to profile. The other way round, cycle, myTurns and isOwed
    // are lifted out of rotation into the summary. The members inside rotation and the notices are
    // ignored.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "member": {"id": 12, "fullName": "Jane"}, "contributions": [{"amount": 2500}], "loans": [],
        "repayments": [], "fines": [{"amount": 200}], "payouts": [], "welfare": [], "applications": [{"id": 5}],
        "rotation": {"cycle": 3, "myTurns": 2, "isOwed": true, "members": []},
        "nextMeeting": {"id": 4, "title": "April meeting"}, "rules": {"monthlyContribution": 2500},
        "notices": []})") << completeSummary();
    QTest::newRow("empty object: cycle 1, nothing next") << QByteArray("{}") << MySummary{};
    // A null meeting and rules sent as text both count as not sent, so the two fields equal those
    // of a default summary, while the readable cycle beside them is still taken.
    QTest::newRow("next meeting null, rules as text")
        << QByteArray(R"({"nextMeeting": null, "rules": "strict", "rotation": {"cycle": "2"}})")
        << MySummary{.cycle = 2};
    // A text is no meeting: it is not used as a title, and the summary reports nothing next.
    QTest::newRow("next meeting as text") << QByteArray(R"({"nextMeeting": "Friday"})") << MySummary{};
}

void TestGroupRecords::mySummaryFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(MySummary, expected);
    QCOMPARE(MySummary::fromJson(Json::parse(input.constData())), expected);
}

// Supplies main with a QCoreApplication, so the test needs no display. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestGroupRecords)
#include "TestGroupRecords.moc"
