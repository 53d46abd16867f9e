/*
 * Pins down how member, contribution, repayment, fine, loan, loan application, welfare claim and
 * profile records are built from JSON, including how they treat missing, mistyped and surplus
 * values. Each fromJson test takes its rows from the matching _data slot, parses the input text,
 * hands the result to the record's static fromJson and compares the whole record with an expected
 * one. Two further tests skip JSON and check text made from a filled record: the list of role
 * names and the rounded loan rate. The tests share no state, so they can run singly or in any
 * order.
 */
#include "data/models/MemberProfile.h"

#include "RecordText.h"

#include <QTest>

using namespace vorimo;

// Qt Test finds the tests through the private slots. A slot ending in _data is not a test itself:
// it runs before the slot with the same base name and fills its table, so the two must be renamed
// together. A test without its _data slot would have no rows for QFETCH to read.
class TestMemberRecords final : public QObject {
    Q_OBJECT

private slots:
    void memberFromJson_data();
    void memberFromJson();
    void memberRoleNames_data();
    void memberRoleNames();
    void contributionFromJson_data();
    void contributionFromJson();
    void repaymentFromJson_data();
    void repaymentFromJson();
    void fineFromJson_data();
    void fineFromJson();
    void loanFromJson_data();
    void loanFromJson();
    void loanRatePercent_data();
    void loanRatePercent();
    void loanApplicationFromJson_data();
    void loanApplicationFromJson();
    void welfareClaimFromJson_data();
    void welfareClaimFromJson();
    void memberProfileFromJson_data();
    void memberProfileFromJson();
};

namespace {

// Builds the expected local date and time with seconds at zero. The default hour and minute give
// midnight, which is what a JSON date without a time is expected to become.
QDateTime memberAt(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

void TestMemberRecords::memberFromJson_data() {
    // The column name and type must match the QFETCH in the test slot, and each row must stream
    // its values in column order. A mismatch compiles and shows up only when the test runs.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Member>("expected");
    // Keys such as email, joinedOn and totalFines have no counterpart in the expected record and
    // must be ignored without disturbing the rest. Fields left out of the designated initialiser
    // keep their defaults, so treasurer, false in the input, need not be named. The named fields
    // must follow their order of declaration.
    QTest::newRow("complete, with extra keys")
        << QByteArray(R"({
        "userName": "jane", "roles": {"chairperson": true, "treasurer": false, "secretary": true, "administrator": true},
        "id": 12, "fullName": "Jane Wanjiku", "memberNumber": "M005", "phone": "0712000111", "hasLogin": true,
        "totalSaved": 30000, "loanBalance": 1250.5, "finesOutstanding": 200, "chamaTurns": 2, "chamaReceived": 24000,
        "netPosition": 28549.5, "loanLimit": 60000,
        "email": "j@example.com", "joinedOn": "2023-01-01", "status": {"name": "Active"}, "loansTaken": 3,
        "totalBorrowed": 1, "totalRepaid": 2, "totalFines": 3})")
        << Member{
               .userName = "jane",
               .roles = {.chairperson = true, .secretary = true, .administrator = true},
               .id = 12,
               .fullName = "Jane Wanjiku",
               .memberNumber = "M005",
               .phone = "0712000111",
               .hasLogin = true,
               .totalSaved = 30000,
               .loanBalance = 1250.5,
               .finesOutstanding = 200,
               .chamaTurns = 2,
               .chamaReceived = 24000,
               .netPosition = 28549.5,
               .loanLimit = 60000,
           };
    // The expected value is a default-built record, so this checks that absent keys leave the
    // defaults alone. It does not check what those defaults are: changing one in the type would
    // not make this row fail by itself.
    QTest::newRow("empty object") << QByteArray("{}") << Member{};
    // Values of the wrong type are converted where they have a clear reading and otherwise leave
    // the default. The text "12" becomes 12, the number 5 becomes "5", and 2.7 turns is cut to 2,
    // not rounded to 3. The long phone number must come out with all its digits, not in exponent
    // form. The flag given for netPosition does not count as 1, and roles given as text grant no
    // role.
    QTest::newRow("mistyped") << QByteArray(R"({
        "userName": "", "roles": "admin", "id": "12", "fullName": null, "memberNumber": 5, "phone": 254712000111,
        "hasLogin": "True", "totalSaved": "1500.5", "loanBalance": "n/a", "chamaTurns": 2.7, "netPosition": true,
        "loanLimit": "none"})")
                              << Member{.id = 12,
                                        .memberNumber = "5",
                                        .phone = "254712000111",
                                        .hasLogin = true,
                                        .totalSaved = 1500.5,
                                        .chamaTurns = 2};
    // An explicit 0 must stay distinct from having no limit, so a reader that treats zero as
    // missing would fail here. The odd spellings LoanBalance, ROLES and Treasurer also show that
    // keys match whatever their case, at the top level and inside roles.
    QTest::newRow("loan limit of zero is kept, null is none")
        << QByteArray(R"({"loanLimit": 0, "LoanBalance": 5, "ROLES": {"Treasurer": true}})")
        << Member{.roles = {.treasurer = true}, .loanBalance = 5, .loanLimit = 0.0};
    // Null is treated like an absent key, so it must not turn into a limit of 0.
    QTest::newRow("null loan limit") << QByteArray(R"({"loanLimit": null})") << Member{};
}

void TestMemberRecords::memberFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Member, expected);
    // Only the pointer is passed on, so the parser relies on the closing zero byte that QByteArray
    // keeps. The comparison uses the record's own equality, so a new field is covered here only if
    // that equality includes it.
    QCOMPARE(Member::fromJson(Json::parse(input.constData())), expected);
}

void TestMemberRecords::memberRoleNames_data() {
    QTest::addColumn<MemberRoles>("roles");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << MemberRoles{} << QStringList{};
    // Roles that are not set leave no gap or empty entry: the secretary between these two is
    // simply absent, and the list has two items.
    QTest::newRow("treasurer and administrator")
        << MemberRoles{.treasurer = true, .administrator = true} << QStringList{"Treasurer", "Administrator"};
    // QStringList equality depends on order, so this row fixes the sequence in which names() lists
    // the roles.
    QTest::newRow("all, in fixed order")
        << MemberRoles{.chairperson = true, .treasurer = true, .secretary = true, .administrator = true}
        << QStringList{"Chairperson", "Treasurer", "Secretary", "Administrator"};
    QTest::newRow("secretary") << MemberRoles{.secretary = true} << QStringList{"Secretary"};
}

void TestMemberRecords::memberRoleNames() {
    QFETCH(MemberRoles, roles);
    QFETCH(QStringList, expected);
    QCOMPARE(roles.names(), expected);
}

void TestMemberRecords::contributionFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Contribution>("expected");
    // A date without a time becomes midnight of that day. The pending flag is read from inside the
    // status object, while id, memberId, notes and the status name are dropped.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "id": 4, "memberId": 12, "memberName": "Jane", "code": "CT-0004", "amount": 2500, "paidOn": "2024-03-05",
        "month": "March", "notes": "cash", "status": {"name": "Pending", "isPending": true}})")
                                               << Contribution{.memberName = "Jane",
                                                               .code = "CT-0004",
                                                               .amount = 2500,
                                                               .paidOn = memberAt(2024, 3, 5),
                                                               .month = "March",
                                                               .isPending = true};
    QTest::newRow("empty object") << QByteArray("{}") << Contribution{};
    // Only the isPending flag counts; the word "Pending" is not interpreted. The time also shows
    // that seconds are cut off: 14:07:59 is expected as 14:07, where rounding would give 14:08.
    QTest::newRow("status as text is not pending")
        << QByteArray(R"({"status": "Pending", "amount": "250", "paidOn": "2024-03-05T14:07:59"})")
        << Contribution{.amount = 250, .paidOn = memberAt(2024, 3, 5, 14, 7)};
    // A list is no amount and a date with slashes is not recognised, so both fields keep their
    // defaults. Flags given as text are accepted in capitals too.
    QTest::newRow("mistyped")
        << QByteArray(
               R"({"memberName": 9, "code": "", "amount": [1], "paidOn": "05/03/2024", "month": 3,
            "status": {"isPending": "TRUE"}})")
        << Contribution{.memberName = "9", .month = "3", .isPending = true};
    // The number is not taken as a count of seconds since some start date.
    QTest::newRow("a date that is a number is none")
        << QByteArray(R"({"paidOn": 1709600000})") << Contribution{};
}

void TestMemberRecords::contributionFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Contribution, expected);
    QCOMPARE(Contribution::fromJson(Json::parse(input.constData())), expected);
}

void TestMemberRecords::repaymentFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Repayment>("expected");
    // Date and time may be separated by a space as well as by a T.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "id": 2, "memberName": "Jane", "amount": 1000.25, "loanCode": "LN-0001", "code": "RP-0002",
        "paidOn": "2024-03-05 09:30", "notes": "M-Pesa"})")
                                               << Repayment{.amount = 1000.25,
                                                            .loanCode = "LN-0001",
                                                            .code = "RP-0002",
                                                            .paidOn = memberAt(2024, 3, 5, 9, 30),
                                                            .notes = "M-Pesa"};
    QTest::newRow("empty object") << QByteArray("{}") << Repayment{};
    // A grouping comma makes the whole amount unreadable: "1,000" gives the default, not 1 and not
    // 1000. Text is not trimmed, so a note holding a single space stays as it is.
    QTest::newRow("mistyped") << QByteArray(
                                     R"({"amount": "1,000", "loanCode": 7, "notes": " ", "paidOn": true})")
                              << Repayment{.loanCode = "7", .notes = " "};
}

void TestMemberRecords::repaymentFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Repayment, expected);
    QCOMPARE(Repayment::fromJson(Json::parse(input.constData())), expected);
}

void TestMemberRecords::fineFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Fine>("expected");
    // The trailing Z does not shift the time. The expected value is 21:30 on the local clock, as
    // written, whatever time zone the test machine is in.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "id": 1, "memberName": "Jane", "amountPaid": 50, "amount": 200, "outstanding": 150,
        "date": "2024-03-05T21:30:00Z", "reason": "Late arrival"})")
                                               << Fine{.amount = 200,
                                                       .outstanding = 150,
                                                       .date = memberAt(2024, 3, 5, 21, 30),
                                                       .reason = "Late arrival"};
    QTest::newRow("empty object") << QByteArray("{}") << Fine{};
    // An object where text is expected is kept as compact JSON, without the space that follows the
    // colon in the input.
    QTest::newRow("mistyped") << QByteArray(R"({"amount": "200.5", "outstanding": null, "reason": {"x": 1}})")
                              << Fine{.amount = 200.5, .reason = R"({"x":1})"};
}

void TestMemberRecords::fineFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Fine, expected);
    QCOMPARE(Fine::fromJson(Json::parse(input.constData())), expected);
}

void TestMemberRecords::loanFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Loan>("expected");
    // Both rate and product carry a name here, and the one from rate wins. The status object
    // supplies statusName and overdue; its other flags are ignored. The amounts agree with each
    // other (10000 + 700 = 10700, less 2000 repaid leaves 8700), so this row alone cannot tell
    // whether they are copied or worked out.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "id": 3, "code": "LN-0003", "memberName": "Jane", "memberId": 12, "amount": 10000, "interestRate": 0.07,
        "interest": 700, "totalPayable": 10700, "totalRepaid": 2000, "balance": 8700, "minimumDue": 2140,
        "minimumOutstanding": 140, "metMinimum": false, "isOpen": true, "onPenaltyRate": true,
        "dateIssued": "2024-03-05", "dueDate": "2024-04-05",
        "status": {"name": "Active", "overdue": true, "fullyPaid": false, "rolledOver": false},
        "rate": {"name": "Standard 7%"}, "product": {"name": "Product"}, "freshDisbursement": 6000,
        "rolledAmount": 4000, "notes": "School fees", "payments": []})")
                                               << Loan{
                                                      .id = 3,
                                                      .code = "LN-0003",
                                                      .memberName = "Jane",
                                                      .amount = 10000,
                                                      .interestRate = 0.07,
                                                      .interest = 700,
                                                      .totalPayable = 10700,
                                                      .totalRepaid = 2000,
                                                      .balance = 8700,
                                                      .minimumDue = 2140,
                                                      .minimumOutstanding = 140,
                                                      .metMinimum = false,
                                                      .isOpen = true,
                                                      .onPenaltyRate = true,
                                                      .dateIssued = memberAt(2024, 3, 5),
                                                      .dueDate = memberAt(2024, 4, 5),
                                                      .statusName = "Active",
                                                      .overdue = true,
                                                      .rateName = "Standard 7%",
                                                      .freshDisbursement = 6000,
                                                      .rolledAmount = 4000,
                                                      .notes = "School fees",
                                                  };
    QTest::newRow("empty object: no status, no rate name") << QByteArray("{}") << Loan{};
    QTest::newRow("rate without a name falls back to the product")
        << QByteArray(R"({"rate": {"id": 1}, "product": {"name": "Standard"}})")
        << Loan{.rateName = "Standard"};
    // An empty name counts as missing, so testing only for the presence of the key would not be
    // enough.
    QTest::newRow("rate name empty falls back to the product")
        << QByteArray(R"({"rate": {"name": ""}, "product": {"name": "Standard"}})")
        << Loan{.rateName = "Standard"};
    // Nothing is dug out of text or lists: the product's one-item list does not supply a name, and
    // a status given as text does not become statusName. Loan applications differ in this last
    // point.
    QTest::newRow("status, rate and product not objects")
        << QByteArray(R"({"status": "Active", "rate": "7%", "product": ["Standard"]})") << Loan{};
    // Text such as "true" counts as a flag, but the number 1 does not, so metMinimum keeps its
    // default. Month 13 makes the due date unreadable, which leaves it unset instead of rolling
    // over into the next year.
    QTest::newRow("mistyped")
        << QByteArray(
               R"({"id": "3", "code": 17, "amount": "10000", "interestRate": "0.1", "isOpen": "true", "metMinimum": 1,
            "dueDate": "2024-13-01", "status": {"overdue": "TRUE"}})")
        << Loan{.id = 3, .code = "17", .amount = 10000, .interestRate = 0.1, .isOpen = true, .overdue = true};
}

void TestMemberRecords::loanFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Loan, expected);
    QCOMPARE(Loan::fromJson(Json::parse(input.constData())), expected);
}

void TestMemberRecords::loanRatePercent_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("expected");
    // The rate is stored as a fraction and shown as a whole percentage, with halves rounded up.
    QTest::newRow("7%") << 0.07 << "7%";
    QTest::newRow("10%") << 0.1 << "10%";
    QTest::newRow("half a percent up: 12.5 gives 13") << 0.125 << "13%";
    // Rounding half to even would give 2% here, and would also give 12% in the row above.
    QTest::newRow("2.5 gives 3, never half to even") << 0.025 << "3%";
    // On the rate as written: 0.145 is 14.5 %, though 0.145 * 100 is 14.4999... in binary.
    QTest::newRow("a half as written: 14.5 gives 15") << 0.145 << "15%";
    // 14.49 must be rounded once, straight to a whole number. Going through one decimal first
    // would make it 14.5 and then 15.
    QTest::newRow("just below a half") << 0.1449 << "14%";
    QTest::newRow("zero") << 0.0 << "0%";
    // -0.1 % rounds to a negative zero, which would print with a minus sign if it were formatted
    // directly.
    QTest::newRow("a tiny negative rate is 0, not -0") << -0.001 << "0%";
}

void TestMemberRecords::loanRatePercent() {
    QFETCH(double, rate);
    QFETCH(QString, expected);
    // Only the rate is set and the other fields keep their defaults, so the text must depend on
    // the rate alone.
    QCOMPARE(Loan{.interestRate = rate}.ratePercent(), expected);
}

void TestMemberRecords::loanApplicationFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<LoanApplication>("expected");
    // withinLimit is taken from the input, not worked out: the amount of 20000 is below the
    // loanLimit of 85000, yet false is expected. The interestRate object is ignored.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "id": 5, "code": "LA-0005", "memberName": "Jane", "amount": 20000, "months": 3, "purpose": "Stock",
        "appliedOn": "2024-03-05", "status": {"name": "Submitted", "isSubmitted": true, "isApproved": false},
        "decisionNotes": "ok", "memberSavings": 30000, "memberLoanBalance": 5000, "loanLimit": 85000,
        "withinLimit": false, "interestRate": {"id": 1, "rate": 0.07}})")
                                               << LoanApplication{.id = 5,
                                                                  .code = "LA-0005",
                                                                  .memberName = "Jane",
                                                                  .amount = 20000,
                                                                  .months = 3,
                                                                  .purpose = "Stock",
                                                                  .appliedOn = memberAt(2024, 3, 5),
                                                                  .statusName = "Submitted",
                                                                  .decisionNotes = "ok",
                                                                  .memberSavings = 30000,
                                                                  .memberLoanBalance = 5000,
                                                                  .loanLimit = 85000,
                                                                  .withinLimit = false,
                                                                  .isSubmitted = true};
    QTest::newRow("empty object: one month, within the limit") << QByteArray("{}") << LoanApplication{};
    // Unlike a loan, an application accepts plain text or a number as its status name. The text
    // sets no flag, so isApproved stays at its default even though the word is "Approved".
    QTest::newRow("status as plain text")
        << QByteArray(R"({"status": "Approved"})") << LoanApplication{.statusName = "Approved"};
    QTest::newRow("status as a number")
        << QByteArray(R"({"status": 3})") << LoanApplication{.statusName = "3"};
    // The flags are read independently of the name, so a nameless status object can still mark the
    // application as approved.
    QTest::newRow("status object without a name gives none")
        << QByteArray(R"({"status": {"isApproved": true}})") << LoanApplication{.isApproved = true};
    QTest::newRow("status as a list gives none")
        << QByteArray(R"({"status": ["Approved"]})") << LoanApplication{};
    // Text and numbers can stand in for the name, but a flag cannot: the result is empty, not the
    // word "true".
    QTest::newRow("status as a flag gives none") << QByteArray(R"({"status": true})") << LoanApplication{};
    QTest::newRow("status empty text gives none") << QByteArray(R"({"status": ""})") << LoanApplication{};
    // The id 5.9 is cut to 5 and the exponent form "2e4" is read as 20000. The text "false" is a
    // readable flag and overrides the default, while an empty loanLimit means no limit, not a
    // limit of 0.
    QTest::newRow("mistyped")
        << QByteArray(
               R"({"id": 5.9, "months": "6", "withinLimit": "false", "loanLimit": "", "amount": "2e4",
            "status": {"name": 7, "isSubmitted": "true"}})")
        << LoanApplication{.id = 5,
                           .amount = 20000,
                           .months = 6,
                           .statusName = "7",
                           .withinLimit = false,
                           .isSubmitted = true};
    // As with other flags, the number 0 is not read as false, so withinLimit falls back to its
    // default just as the unreadable month count does.
    QTest::newRow("unreadable months and limit flag fall back")
        << QByteArray(R"({"months": "three", "withinLimit": 0})") << LoanApplication{};
}

void TestMemberRecords::loanApplicationFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(LoanApplication, expected);
    QCOMPARE(LoanApplication::fromJson(Json::parse(input.constData())), expected);
}

void TestMemberRecords::welfareClaimFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<WelfareClaim>("expected");
    // The input marks the claim as approved, but only the status name is expected in the record;
    // the flags beside it are not kept.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "id": 6, "code": "WC-0006", "memberName": "Jane", "type": "Bereavement", "description": "Father",
        "amountRequested": 5000, "amountApproved": 4000,
        "status": {"name": "Approved", "isSubmitted": false, "isApproved": true},
        "submittedOn": "2024-03-05", "decisionNotes": "Paid in cash", "attachments": []})")
                                               << WelfareClaim{.id = 6,
                                                               .code = "WC-0006",
                                                               .memberName = "Jane",
                                                               .type = "Bereavement",
                                                               .description = "Father",
                                                               .amountRequested = 5000,
                                                               .amountApproved = 4000,
                                                               .statusName = "Approved",
                                                               .submittedOn = memberAt(2024, 3, 5),
                                                               .decisionNotes = "Paid in cash"};
    QTest::newRow("empty object") << QByteArray("{}") << WelfareClaim{};
    // Status given as text is ignored here, as for loans, so statusName stays at its default. A
    // null amountApproved likewise leaves the default.
    QTest::newRow("mistyped, status as text")
        << QByteArray(
               R"({"id": "6", "amountRequested": "5000", "amountApproved": null, "status": "Submitted", "type": 2})")
        << WelfareClaim{.id = 6, .type = "2", .amountRequested = 5000};
}

void TestMemberRecords::welfareClaimFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(WelfareClaim, expected);
    QCOMPARE(WelfareClaim::fromJson(Json::parse(input.constData())), expected);
}

void TestMemberRecords::memberProfileFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<MemberProfile>("expected");
    // Each list is filled from its own key and keeps the order of the input, as the two
    // contributions show. The elements carry only a field or two because the rows above cover the
    // reading of most of these records in detail. The summary key is ignored.
    QTest::newRow("complete") << QByteArray(R"({
        "member": {"id": 12, "fullName": "Jane"},
        "contributions": [{"amount": 2500}, {"amount": 3000}],
        "loans": [{"id": 3, "code": "LN-0003"}],
        "repayments": [{"amount": 1000}],
        "fines": [{"amount": 200}],
        "payouts": [{"id": 1, "amount": 24000}],
        "welfare": [{"id": 6}],
        "applications": [{"id": 5}],
        "summary": {"x": 1}})")
                              << MemberProfile{.member = {.id = 12, .fullName = "Jane"},
                                               .contributions = {{.amount = 2500}, {.amount = 3000}},
                                               .loans = {{.id = 3, .code = "LN-0003"}},
                                               .repayments = {{.amount = 1000}},
                                               .fines = {{.amount = 200}},
                                               .payouts = {{.id = 1, .amount = 24000}},
                                               .welfare = {{.id = 6}},
                                               .applications = {{.id = 5}}};
    QTest::newRow("empty object") << QByteArray("{}") << MemberProfile{};
    // Unusable elements are dropped and do not become default records: of the six contributions
    // only the two objects remain, still in order. A single object in place of a list is not
    // wrapped into one, so loans stays empty, and a member given as text leaves a default member.
    QTest::newRow("non-objects skipped, lists that are not lists empty")
        << QByteArray(R"({
        "member": "Jane", "contributions": [{"amount": 1}, "x", null, 5, [], {"amount": 2}],
        "loans": {"id": 3}, "payouts": "none"})")
        << MemberProfile{.contributions = {{.amount = 1}, {.amount = 2}}};
}

void TestMemberRecords::memberProfileFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(MemberProfile, expected);
    QCOMPARE(MemberProfile::fromJson(Json::parse(input.constData())), expected);
}

// Runs the tests with a core application, so no display is needed. The .moc include that follows
// must stay, because the Q_OBJECT class is defined in this source file and its generated code is
// compiled in from there.
QTEST_GUILESS_MAIN(TestMemberRecords)
#include "TestMemberRecords.moc"
