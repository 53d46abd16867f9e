/*
 * Checks the records that tell who is signed in, what that person may do and which rules and
 * choices the group has. Most tests are tables in which JSON bytes are parsed, passed to fromJson
 * and compared with a complete expected record, so fields left unnamed must have their defaults.
 * Others ask what the records derive from their data: permission answers, the wording of interest
 * rates and the list of active rates. Rates and rules are also written back to JSON, compared as
 * exact text and read in again, which ties the two directions together.
 */
#include "data/models/Lookups.h"
#include "data/models/Me.h"
#include "data/models/PaymentPurpose.h"

#include "RecordText.h"

#include <QTest>

using namespace vorimo;

class TestIdentityRecords final : public QObject {
    Q_OBJECT

private slots:
    void meFromJson_data();
    void meFromJson();
    void meFirstName_data();
    void meFirstName();
    void meCanImportData_data();
    void meCanImportData();
    void chamaFromJson_data();
    void chamaFromJson();
    void permissionsCan_data();
    void permissionsCan();
    void permissionGettersAskTheirOwnKey();
    void interestRateFromJson_data();
    void interestRateFromJson();
    void interestRateDescribe_data();
    void interestRateDescribe();
    void interestRateNamePrefersTheCustomName();
    void interestRateToJsonWritesFourKeysInOrder();
    void rulesFromJson_data();
    void rulesFromJson();
    void rulesToJsonWritesTwelveKeysInOrder_data();
    void rulesToJsonWritesTwelveKeysInOrder();
    void rulesActiveRatesKeepOrder();
    void lookupsFromJson_data();
    void lookupsFromJson();
    void paymentPurposesInOrder();
};

namespace {

// Builds permissions in which the named keys are true and nothing is locked. Calling it with no
// keys and true gives an administrator who holds no grant of his own, so a positive answer can
// come only from that flag.
Permissions granted(std::initializer_list<QString> keys, bool isAdministrator = false) {
    Permissions p;
    for (const QString& key : keys)
        p.values.insert(key, true);
    p.isAdministrator = isAdministrator;
    return p;
}

} // namespace

void TestIdentityRecords::meFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Me>("expected");

    // The permissions are left empty here and filled in by the statements below. Designated
    // initialisers must follow the order in which Me declares its fields.
    Me complete{
        .isPlatformAdmin = true,
        .userName = "jane@umoja",
        .displayName = "Jane Wanjiku",
        .roles = {"Chairperson", "Member"},
        .isAdministrator = true,
        .isOfficer = true,
        .isMember = true,
        .permissions = {},
        .chama = {.name = "Umoja", .currency = "USD", .telephone = "0712000111"},
        .memberNumber = "M005",
        .mustChangePassword = true,
        .tenant = "umoja.chama",
    };
    complete.permissions.values = {{"canViewMembers", true}, {"canManageUsers", false}};
    // Permissions keeps its own administrator flag, which fromJson has to fill from the top-level
    // isAdministrator. Set just one of the two and the comparison fails.
    complete.permissions.isAdministrator = true;
    // The locks arrive under the separate top-level key lockedPermissions, not inside permissions,
    // and end up in the same record.
    complete.permissions.locked = {"canManageUsers"};
    // The isLocal sent here has no match in the expected record, where it keeps its default: the
    // JSON does not decide it. Ids, e-mail fields and the domain are ignored as well.
    QTest::newRow("complete, with extra keys") << QByteArray(R"({
        "isPlatformAdmin": true, "userName": "jane@umoja", "displayName": "Jane Wanjiku",
        "roles": ["Chairperson", "Member"], "isAdministrator": true, "isOfficer": true, "isMember": true,
        "permissions": {"canViewMembers": true, "canManageUsers": false},
        "lockedPermissions": ["canManageUsers"],
        "chama": {"id": 4, "name": "Umoja", "currency": "USD", "telephone": "0712000111", "domain": "u"},
        "memberNumber": "M005", "mustChangePassword": true, "tenant": "umoja.chama",
        "memberId": 12, "email": "jane@example.com", "emailVerified": true, "isLocal": true})")
                                               << complete;

    QTest::newRow("empty object") << QByteArray("{}") << Me{};

    // Texts accept other types: 7 becomes "7", and a null among the roles becomes the text "null".
    // The chama sent as text leaves the default one, and locks sent as a single text lock nothing.
    Me mistyped{.userName = "7", .roles = {"admin", "null", "3"}, .memberNumber = "42"};
    // The text "TRUE" sets this flag whatever its letter case, but "yes" does not set isOfficer,
    // nor does the number 1 set isPlatformAdmin.
    mistyped.isAdministrator = true;
    mistyped.permissions.isAdministrator = true;
    // Permission values are read more strictly than the flags above: the text "true", the number 1
    // and null are each stored as false. The keys stay in the table, so the expected record must
    // list them.
    mistyped.permissions.values = {
        {"canViewMembers", false}, {"canManageUsers", false}, {"canManageRoles", false}};
    QTest::newRow("mistyped") << QByteArray(R"({
        "isPlatformAdmin": 1, "userName": 7, "displayName": null, "roles": ["admin", null, 3],
        "isAdministrator": "TRUE", "isOfficer": "yes",
        "permissions": {"canViewMembers": "true", "canManageUsers": 1, "canManageRoles": null},
        "lockedPermissions": "canManageUsers", "chama": "Umoja",
        "memberNumber": 42, "mustChangePassword": 0, "tenant": ""})")
                              << mistyped;

    // Field names are matched without regard to letter case. Roles sent as plain text give no role
    // at all, not a list of one.
    QTest::newRow("keys in other letter case")
        << QByteArray(R"({"USERNAME": "amina", "DisplayName": "Amina", "roles": "Member", "ISMEMBER": true})")
        << Me{.userName = "amina", .displayName = "Amina", .isMember = true};
}

void TestIdentityRecords::meFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Me, expected);
    QCOMPARE(Me::fromJson(Json::parse(input.constData())), expected);
}

void TestIdentityRecords::meFirstName_data() {
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three words") << "Jane Wanjiku Doe"
                                 << "Jane";
    QTest::newRow("one word") << "Amina"
                              << "Amina";
    // The name ends at the first blank, so a second one makes no difference.
    QTest::newRow("two blanks between") << "Jane  Doe"
                                        << "Jane";
    // The text is not trimmed first: what stands before the leading blank is empty, and so is the
    // first name.
    QTest::newRow("leading blank") << " Jane"
                                   << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestIdentityRecords::meFirstName() {
    QFETCH(QString, displayName);
    QFETCH(QString, expected);
    QCOMPARE(Me{.displayName = displayName}.firstName(), expected);
}

void TestIdentityRecords::meCanImportData_data() {
    QTest::addColumn<Me>("me");
    QTest::addColumn<bool>("expected");
    QTest::newRow("nothing granted") << Me{} << false;
    QTest::newRow("granted") << Me{.permissions = granted({"canImportData"})} << true;
    // Here the administrator flag outranks a lock, unlike Permissions::can, which refuses a locked
    // key even to an administrator. Both flags are set, yet the answer must come from the one in
    // Me, because the one in permissions would lose against the lock.
    Me lockedAdministrator{.isAdministrator = true, .permissions = granted({}, true)};
    lockedAdministrator.permissions.locked = {"canImportData"};
    QTest::newRow("administrator, even with the key locked") << lockedAdministrator << true;
    Me lockedMember{.permissions = granted({"canImportData"})};
    lockedMember.permissions.locked = {"canImportData"};
    // Without the administrator flag the question goes by the permissions, where the lock takes
    // away the grant.
    QTest::newRow("granted but locked") << lockedMember << false;
}

void TestIdentityRecords::meCanImportData() {
    QFETCH(Me, me);
    QFETCH(bool, expected);
    QCOMPARE(me.canImportData(), expected);
}

void TestIdentityRecords::chamaFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Chama>("expected");
    QTest::newRow("complete")
        << QByteArray(R"({"id": 1, "name": "Umoja", "currency": "UGX", "telephone": "0712", "domain": "x"})")
        << Chama{.name = "Umoja", .currency = "UGX", .telephone = "0712"};
    QTest::newRow("empty") << QByteArray("{}") << Chama{};
    // A null currency falls back to the default exactly as a missing one does, and an empty name
    // equals an unset one.
    QTest::newRow("null currency") << QByteArray(R"({"currency": null, "name": ""})") << Chama{};
    // Only a missing or null currency falls back; an empty text is kept as sent.
    QTest::newRow("empty currency") << QByteArray(R"({"currency": ""})") << Chama{.currency = ""};
    // A telephone sent as a number must keep each digit. The value 254712000111 does not fit in 32
    // bits, and an exponent form would spoil it.
    QTest::newRow("mistyped") << QByteArray(R"({"name": 12, "telephone": 254712000111})")
                              << Chama{.name = "12", .telephone = "254712000111"};
}

void TestIdentityRecords::chamaFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Chama, expected);
    QCOMPARE(Chama::fromJson(Json::parse(input.constData())), expected);
}

void TestIdentityRecords::permissionsCan_data() {
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<bool>("isAdministrator");
    QTest::addColumn<QStringList>("locked");
    QTest::addColumn<bool>("expected");
    // An object without keys, used in the rows where a grant must not influence the answer.
    const QByteArray none = "{}";
    QTest::newRow("granted") << QByteArray(R"({"canViewMembers": true})") << false << QStringList{} << true;
    QTest::newRow("refused") << QByteArray(R"({"canViewMembers": false})") << false << QStringList{} << false;
    QTest::newRow("absent") << none << false << QStringList{} << false;
    // Only a JSON true grants a permission. This row and the next two send values that look like
    // consent or are empty, and each must be refused.
    QTest::newRow("text true grants nothing")
        << QByteArray(R"({"canViewMembers": "true"})") << false << QStringList{} << false;
    QTest::newRow("1 grants nothing")
        << QByteArray(R"({"canViewMembers": 1})") << false << QStringList{} << false;
    QTest::newRow("null grants nothing")
        << QByteArray(R"({"canViewMembers": null})") << false << QStringList{} << false;
    // Permission names are compared exactly, in contrast to the field names of the records, where
    // capitals do not matter.
    QTest::newRow("other letter case is another key")
        << QByteArray(R"({"CANVIEWMEMBERS": true})") << false << QStringList{} << false;
    // An administrator needs no entry in the table, and an entry of false in the next row does not
    // hold him back.
    QTest::newRow("administrator passes an absent key") << none << true << QStringList{} << true;
    QTest::newRow("administrator passes a refused key")
        << QByteArray(R"({"canViewMembers": false})") << true << QStringList{} << true;
    // A lock has to be tested before the administrator flag and before the grant; in any other
    // order this row or the next would answer true.
    QTest::newRow("locked beats administrator") << none << true << QStringList{"canViewMembers"} << false;
    QTest::newRow("locked beats a grant")
        << QByteArray(R"({"canViewMembers": true})") << false << QStringList{"canViewMembers"} << false;
    // A lock affects its own key and no other.
    QTest::newRow("another key locked")
        << QByteArray(R"({"canViewMembers": true})") << true << QStringList{"canManageUsers"} << true;
    // An array of names is not read as a list of grants.
    QTest::newRow("values not an object")
        << QByteArray(R"(["canViewMembers"])") << false << QStringList{} << false;
}

void TestIdentityRecords::permissionsCan() {
    QFETCH(QByteArray, values);
    QFETCH(bool, isAdministrator);
    QFETCH(QStringList, locked);
    QFETCH(bool, expected);
    // The flag and the locks are passed in separately because they are not part of the values
    // object.
    const Permissions p = Permissions::fromJson(Json::parse(values.constData()), isAdministrator, locked);
    QCOMPARE(p.can("canViewMembers"), expected);
}

// Proves that each getter asks for its own key, by pointing to the getters beside the names they
// should use. A new getter is covered only once it has been added to this list.
void TestIdentityRecords::permissionGettersAskTheirOwnKey() {
    using Getter = bool (Permissions::*)() const;
    const QList<std::pair<QString, Getter>> getters{
        {"canViewMembers", &Permissions::canViewMembers},
        {"canManageUsers", &Permissions::canManageUsers},
        {"canRecordContributions", &Permissions::canRecordContributions},
        {"canManageDocuments", &Permissions::canManageDocuments},
        {"canManageMeetings", &Permissions::canManageMeetings},
        {"canApproveWelfare", &Permissions::canApproveWelfare},
        {"canDisburseLoans", &Permissions::canDisburseLoans},
        {"canApproveLoans", &Permissions::canApproveLoans},
        {"canKeepMeetingRecords", &Permissions::canKeepMeetingRecords},
        {"canApplyAttendanceFines", &Permissions::canApplyAttendanceFines},
        {"canManageLoans", &Permissions::canManageLoans},
        {"canManageRoles", &Permissions::canManageRoles},
        {"canManagePayouts", &Permissions::canManagePayouts},
    };
    // Grants one key at a time and asks each of the 13 getters, 169 answers in all. Just the
    // getter of the granted key may say yes, so a wrong or swapped name shows up with both keys in
    // the message.
    for (const auto& [key, _] : getters) {
        const Permissions p = granted({key});
        for (const auto& [otherKey, getter] : getters)
            QVERIFY2((p.*getter)() == (otherKey == key), qPrintable(key + " granted, asked " + otherKey));
        // The reverse check: an administrator with one key locked must get yes from each getter
        // except the one for that key. It also shows that getters respect locks.
        Permissions lockedAdmin = granted({}, true);
        lockedAdmin.locked = {key};
        for (const auto& [otherKey, getter] : getters)
            QVERIFY2((lockedAdmin.*getter)() == (otherKey != key),
                     qPrintable(key + " locked, asked " + otherKey));
    }
}

void TestIdentityRecords::interestRateFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<InterestRate>("expected");
    // The JSON key name ends up in customName, because name() is the method that chooses between
    // this text and a description made from the rate.
    QTest::newRow("complete")
        << QByteArray(
               R"({"id": 3, "rate": 0.07, "isReducing": true, "isActive": false, "name": "Staff rate"})")
        << InterestRate{
               .id = 3, .rate = 0.07, .isReducing = true, .isActive = false, .customName = "Staff rate"};
    QTest::newRow("empty: active, no name") << QByteArray("{}") << InterestRate{};
    // The text "no" turns isActive off, although the default is on. An empty name counts as no
    // custom name.
    QTest::newRow("mistyped")
        << QByteArray(R"({"id": "4", "rate": "0.1", "isReducing": "true", "isActive": "no", "name": ""})")
        << InterestRate{.id = 4, .rate = 0.1, .isReducing = true, .isActive = false};
    // An id sent as the text "4.5" is refused, not cut to 4, and null leaves isActive at its
    // default, which is on. The number 1 does not make the rate reducing.
    QTest::newRow("unreadable values fall back")
        << QByteArray(R"({"id": "4.5", "rate": "ten", "isReducing": 1, "isActive": null, "name": null})")
        << InterestRate{};
    QTest::newRow("other letter case, extra keys")
        << QByteArray(R"({"ID": 5, "Rate": 0.2, "IsReducing": true, "product": "x"})")
        << InterestRate{.id = 5, .rate = 0.2, .isReducing = true};
}

void TestIdentityRecords::interestRateFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(InterestRate, expected);
    QCOMPARE(InterestRate::fromJson(Json::parse(input.constData())), expected);
}

void TestIdentityRecords::interestRateDescribe_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("isReducing");
    QTest::addColumn<QString>("expected");
    // Rates are stored as fractions, so 0.07 is shown as 7%. Decimals that are zero are dropped,
    // here and in the 12.5% row below.
    QTest::newRow("whole percent") << 0.07 << true << "7% Reducing Balance";
    QTest::newRow("initial / penalty") << 0.1 << false << "10% Initial / Penalty";
    QTest::newRow("two decimals") << 0.0725 << true << "7.25% Reducing Balance";
    QTest::newRow("one decimal") << 0.125 << false << "12.5% Initial / Penalty";
    // The rate is 7.005 percent, a half in the third decimal that has no exact binary form. The
    // row demands 7.01, so a method that lands just under the half and gives 7% would fail.
    QTest::newRow("half a hundredth rounds up") << 0.07005 << true << "7.01% Reducing Balance";
    // 0.000049 is 0.0049 percent, which rounds to 0.00 and is shown as 0%.
    QTest::newRow("below a hundredth") << 0.000049 << true << "0% Reducing Balance";
    QTest::newRow("zero") << 0.0 << false << "0% Initial / Penalty";
    // A negative zero must not print a minus sign. The next row reaches the same case by rounding:
    // -0.0049 percent also ends as plain 0%.
    QTest::newRow("negative zero") << -0.0 << false << "0% Initial / Penalty";
    QTest::newRow("negative below a hundredth") << -0.000049 << true << "0% Reducing Balance";
    QTest::newRow("above 100%") << 1.5 << false << "150% Initial / Penalty";
}

void TestIdentityRecords::interestRateDescribe() {
    QFETCH(double, rate);
    QFETCH(bool, isReducing);
    QFETCH(QString, expected);
    QCOMPARE(InterestRate::describe(rate, isReducing), expected);
    // The expected percent is the part before the first blank, so "7.25% Reducing Balance" yields
    // 7.25%. This keeps percent and describe in step without another column.
    QCOMPARE(InterestRate::percent(rate), expected.section(QLatin1Char(' '), 0, 0));
}

void TestIdentityRecords::interestRateNamePrefersTheCustomName() {
    // The same rate is asked twice, with and without a custom name; the description is the
    // fallback. The added parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((InterestRate{.rate = 0.07, .isReducing = true, .customName = "Staff rate"}.name()),
             "Staff rate");
    QCOMPARE((InterestRate{.rate = 0.07, .isReducing = true}.name()), "7% Reducing Balance");
}

void TestIdentityRecords::interestRateToJsonWritesFourKeysInOrder() {
    const InterestRate rate{
        .id = 3, .rate = 1.0, .isReducing = false, .isActive = true, .customName = "Staff"};
    // Comparing the dumped text fixes the key order and the number form too: a rate of 1.0 must
    // stay 1.0 and not shrink to 1.
    QCOMPARE(QString::fromStdString(rate.toJson().dump()),
             R"({"id":3,"rate":1.0,"isReducing":false,"isActive":true})");
    // What is written reads back as the same rate, less the name that is not written.
    InterestRate unnamed = rate;
    // The custom name is not written, so the rate read back cannot have it. Without this reset the
    // comparison below would fail.
    unnamed.customName.reset();
    QCOMPARE(InterestRate::fromJson(rate.toJson()), unnamed);
}

void TestIdentityRecords::rulesFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Rules>("expected");
    // The text "x" between the two rates is dropped and the order of the others stays. The second
    // rate does not send isReducing and so keeps the default.
    QTest::newRow("complete, with extra keys")
        << QByteArray(R"({
        "id": 9, "description": "Our rules", "absentFine": 200, "lateArrivalFine": 50.5, "lateFee": 100,
        "loanDurationMonths": 3, "reminderDaysBeforeDue": 5,
        "interestRates": [{"id": 1, "rate": 0.07, "isReducing": true}, "x", {"id": 2, "rate": 0.1}],
        "monthlyContribution": 2500, "reducingBalanceRate": 0.05, "initialPenaltyRate": 0.12,
        "minimumRepaymentRate": 0.25, "contributionDueDay": 10, "welfareClaimLimit": 5000,
        "loanToSavingsMultiplier": 3, "serviceFee": 30, "integrations": {}})")
        << Rules{
               .description = "Our rules",
               .absentFine = 200,
               .lateArrivalFine = 50.5,
               .lateFee = 100,
               .loanDurationMonths = 3,
               .reminderDaysBeforeDue = 5,
               .interestRates = {{.id = 1, .rate = 0.07, .isReducing = true}, {.id = 2, .rate = 0.1}},
               .monthlyContribution = 2500,
               .reducingBalanceRate = 0.05,
               .initialPenaltyRate = 0.12,
               .minimumRepaymentRate = 0.25,
               .contributionDueDay = 10,
               .welfareClaimLimit = 5000,
               .loanToSavingsMultiplier = 3,
               .serviceFee = 30,
           };
    // The defaults themselves are spelled out in the writing test below, among them due day 25, a
    // minimum repayment rate of 0.2, one month and 3 reminder days.
    QTest::newRow("empty: the defaults") << QByteArray("{}") << Rules{};
    // Blanks around a number in text are accepted, so " 10 " gives 10. A real number for a whole
    // field is cut, 2.9 to 2, and an empty description equals none.
    QTest::newRow("numbers as text")
        << QByteArray(
               R"({"monthlyContribution": "2500", "contributionDueDay": " 10 ", "loanDurationMonths": 2.9,
            "reducingBalanceRate": "0.05", "description": ""})")
        << Rules{.loanDurationMonths = 2,
                 .monthlyContribution = 2500,
                 .reducingBalanceRate = 0.05,
                 .contributionDueDay = 10};
    // A fraction sent as text is refused for a whole field: "1.5" leaves the default instead of
    // giving 1, unlike the number 2.9 above. A true, a null and an array around a number are not
    // amounts either.
    QTest::newRow("unreadable values fall back")
        << QByteArray(
               R"({"contributionDueDay": "ten", "loanDurationMonths": "1.5", "reminderDaysBeforeDue": true,
            "initialPenaltyRate": "high", "minimumRepaymentRate": null, "interestRates": "none",
            "absentFine": [200]})")
        << Rules{};
}

void TestIdentityRecords::rulesFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Rules, expected);
    QCOMPARE(Rules::fromJson(Json::parse(input.constData())), expected);
}

void TestIdentityRecords::rulesToJsonWritesTwelveKeysInOrder_data() {
    QTest::addColumn<Rules>("rules");
    QTest::addColumn<QString>("expected");
    // The adjacent raw strings join into one text with no line breaks. Amounts are written with a
    // decimal point, 0.0, whole fields without one, 25, and a missing description as null rather
    // than left out.
    QTest::newRow("defaults")
        << Rules{}
        << R"({"description":null,"monthlyContribution":0.0,"contributionDueDay":25,)"
           R"("minimumRepaymentRate":0.2,"loanToSavingsMultiplier":0.0,"loanDurationMonths":1,)"
           R"("serviceFee":0.0,"lateFee":0.0,"absentFine":0.0,"lateArrivalFine":0.0,)"
           R"("welfareClaimLimit":0.0,"reminderDaysBeforeDue":3})";
    // The list of rates, reducingBalanceRate and initialPenaltyRate are set here but must not
    // appear in the output. An amount given as 2500 is written as 2500.0.
    QTest::newRow("whole amounts stay floating-point, rates are left out")
        << Rules{.description = "Ours",
                 .absentFine = 200,
                 .lateArrivalFine = 50.5,
                 .lateFee = 100,
                 .loanDurationMonths = 3,
                 .reminderDaysBeforeDue = 5,
                 .interestRates = {{.id = 1, .rate = 0.07}},
                 .monthlyContribution = 2500,
                 .reducingBalanceRate = 0.05,
                 .initialPenaltyRate = 0.12,
                 .minimumRepaymentRate = 0.25,
                 .contributionDueDay = 10,
                 .welfareClaimLimit = 250.5,
                 .loanToSavingsMultiplier = 3,
                 .serviceFee = 30}
        << R"({"description":"Ours","monthlyContribution":2500.0,"contributionDueDay":10,)"
           R"("minimumRepaymentRate":0.25,"loanToSavingsMultiplier":3.0,"loanDurationMonths":3,)"
           R"("serviceFee":30.0,"lateFee":100.0,"absentFine":200.0,"lateArrivalFine":50.5,)"
           R"("welfareClaimLimit":250.5,"reminderDaysBeforeDue":5})";
}

void TestIdentityRecords::rulesToJsonWritesTwelveKeysInOrder() {
    QFETCH(Rules, rules);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(rules.toJson().dump()), expected);
    // The written object reads back to the same editable values.
    Rules editable = rules;
    // These three fields are not written, so reading back gives their defaults. Setting the same
    // defaults here makes the comparison cover just what toJson carries; a newly written field
    // would have to leave this group.
    editable.interestRates.clear();
    editable.reducingBalanceRate = Rules{}.reducingBalanceRate;
    editable.initialPenaltyRate = Rules{}.initialPenaltyRate;
    QCOMPARE(Rules::fromJson(rules.toJson()), editable);
}

void TestIdentityRecords::rulesActiveRatesKeepOrder() {
    // Rates 2 and 4 do not name isActive and are active by default; 1 and 3 are switched off. The
    // result must be 2, then 4.
    const Rules rules{
        .interestRates = {{.id = 1, .isActive = false}, {.id = 2}, {.id = 3, .isActive = false}, {.id = 4}}};
    const QList<InterestRate> active = rules.activeRates();
    // A failed QCOMPARE leaves the method, so the indexes below are never used on a list that is
    // too short.
    QCOMPARE(active.size(), 2);
    QCOMPARE(active[0].id, 2);
    QCOMPARE(active[1].id, 4);
    // With inactive rates alone the answer is an empty list; there is no falling back to an
    // inactive rate.
    QVERIFY((Rules{.interestRates = {{.id = 1, .isActive = false}}}.activeRates().isEmpty()));
}

void TestIdentityRecords::lookupsFromJson_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Lookups>("expected");
    // Months and members are filled by position, a member as id, name, number and phone. The
    // member's isActive and the integrations have no place in the record and are ignored.
    QTest::newRow("complete, with extra keys")
        << QByteArray(R"({
        "interestRates": [{"id": 1, "rate": 0.07, "isReducing": true, "name": "Standard"}],
        "months": [{"id": 1, "name": "January"}, {"id": 2, "name": "February"}],
        "welfareClaimTypes": [{"id": 1, "name": "Bereavement"}],
        "members": [{"id": 7, "name": "Jane", "memberNumber": "M005", "phone": "0712", "isActive": true}],
        "documentCategories": [{"id": 1, "name": "Minutes"}],
        "rules": {"monthlyContribution": 2500},
        "integrations": {"mpesa": true, "sms": false}})")
        << Lookups{
               .interestRates = {{.id = 1, .rate = 0.07, .isReducing = true, .customName = "Standard"}},
               .months = {{1, "January"}, {2, "February"}},
               .welfareClaimTypes = {{1, "Bereavement"}},
               .members = {{7, "Jane", "M005", "0712"}},
               .documentCategories = {{1, "Minutes"}},
               .rules = Rules{.monthlyContribution = 2500},
           };
    QTest::newRow("empty") << QByteArray("{}") << Lookups{};
    // Of the four months just the object survives, with its id read from "3". The number 8.7 is
    // cut to 8, and the numbers 5 and 12 become texts. An empty phone equals none, and rules sent
    // as text count as no rules.
    QTest::newRow("mistyped: rules as text, lists with non-objects") << QByteArray(R"({
        "months": [{"id": "3", "name": "March"}, "April", null, [1]],
        "members": [{"id": 8.7, "name": 5, "memberNumber": 12, "phone": ""}],
        "welfareClaimTypes": {"id": 1}, "rules": "strict"})")
                                                                     << Lookups{
                                                                            .months = {{3, "March"}},
                                                                            .members = {{8, "5", "12", {}}},
                                                                        };
    // Null means that no rules were sent. The next row sends {} and must yield a Rules with its
    // defaults, so the two cases stay distinguishable to the caller.
    QTest::newRow("rules null") << QByteArray(R"({"rules": null})") << Lookups{};
    QTest::newRow("rules empty object") << QByteArray(R"({"rules": {}})") << Lookups{.rules = Rules{}};
}

void TestIdentityRecords::lookupsFromJson() {
    QFETCH(QByteArray, input);
    QFETCH(Lookups, expected);
    QCOMPARE(Lookups::fromJson(Json::parse(input.constData())), expected);
}

void TestIdentityRecords::paymentPurposesInOrder() {
    const QList<PaymentPurpose>& all = PaymentPurpose::all();
    // The loop below indexes both lists by the length of this one. Checking for three entries
    // first keeps it within the three expected pairs.
    QCOMPARE(all.size(), 3);
    // Each pair is the stored value and its label. The order is part of the check, so moving a
    // purpose within the list fails here.
    const QList<std::pair<QString, QString>> expected{
        {"contribution", "Savings"}, {"repayment", "Loan repayment"}, {"fine", "Fine"}};
    for (qsizetype i = 0; i < all.size(); ++i) {
        QCOMPARE(all[i].value, expected[i].first);
        QCOMPARE(all[i].label, expected[i].second);
    }
    // The named purposes must equal the list entries in value and position, so code that uses
    // either one gets the same purpose.
    QCOMPARE(all[0], PaymentPurpose::contribution());
    QCOMPARE(all[1], PaymentPurpose::repayment());
    QCOMPARE(all[2], PaymentPurpose::fine());
}

// Runs the tests with a QCoreApplication and no window system; these records need neither widgets
// nor a screen.
QTEST_GUILESS_MAIN(TestIdentityRecords)
#include "TestIdentityRecords.moc"
