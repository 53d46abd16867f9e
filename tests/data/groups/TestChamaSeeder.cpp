/*
 * Runs ChamaSeeder against SQLite stores and checks the meta values and tables it leaves behind.
 * Some tests seed an empty store from a small inline seed, others feed it unusable seeds and
 * expect an exception and a store without data. The upgrade tests put hand-made rows into an
 * unseeded store and run upgradeChama on it, and the last ones load the demo group's own seed file
 * and check that its figures agree with one another. The tenant name given to openSqliteStore is
 * an input as well: the same seed gives other roles, passwords and rules for demo.chama than for
 * test.chama. A fixed clock makes the time stamps comparable.
 */
#include "data/exchange/Exchange.h"
#include "data/groups/BuiltInChamas.h"
#include "data/groups/ChamaSeeder.h"
#include "data/groups/LocalChamas.h"
#include "data/groups/LocalPasswords.h"
#include "data/store/SqliteChamaStore.h"
#include "support/AwaitTask.h"
#include "support/DeepJson.h"
#include "support/SourceFile.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace vorimo;

namespace {

// The three members cover the ways a name can be filled in: both parts, first name alone, surname
// alone. The contribution has no updatedAt, and the seed names neither currency nor rules, so the
// tests can tell what the seeder adds by itself.
const char* kSmallSeed = R"({"format": "lumeko-exchange", "version": 1, "chama": "Test Group", "records": {
  "members": [{"memberNumber": "M001", "firstName": "Ann", "surname": "Auma"},
              {"memberNumber": "M002", "firstName": "Ben"},
              {"memberNumber": "M003", "surname": "Chebet"}],
  "contributions": [{"code": "C1", "memberNumber": "M001", "month": 1, "amount": 3000,
                     "paidOn": "2025-01-20", "status": "Paid"}]}})";

// Removes a key from the top level of the small seed. The constant is parsed anew on each call, so
// one test cannot change the seed of another.
QString seedWithout(const char* key) {
    Json seed = Json::parse(kSmallSeed);
    seed.erase(key);
    return QString::fromStdString(seed.dump());
}

// A QMap sorts by key, so tests can compare keys() with a fixed list whatever order the store
// returns the rows in. Two rows with the same userName would collapse into one, the later one
// winning.
QMap<QString, Row> usersByName(ChamaStore& store) {
    QMap<QString, Row> out;
    for (const Row& row : store.rows("users"))
        out.insert(row.value("userName").toString(), row);
    return out;
}

// Checks a password the way a login would, from the stored salt and hash. The empty password is a
// real case here: a login without a password is one that accepts "".
bool accepts(const Row& user, const QString& password) {
    return LocalPasswords::verify(password, user.value("passwordSalt").toString(),
                                  user.value("passwordHash").toString());
}

// Everything a failed seeding must not leave behind.
void verifyNothingWritten(ChamaStore& store) {
    // A failing QVERIFY returns from this helper but not from the test that called it. The failure
    // is still recorded, while the test goes on with its next statement.
    QVERIFY(!ChamaSeeder::isSeeded(store));
    // meta returns an optional, and the check is for its absence: a key stored with an empty text
    // would also count as left behind.
    for (const char* key : {"tenant", "chama_name", "currency", "rules", "rates", "created_at", "device_id"})
        QVERIFY2(!store.meta(key), key);
    QVERIFY(store.rows("params").isEmpty());
    QVERIFY(store.rows("members").isEmpty());
    QVERIFY(store.rows("contributions").isEmpty());
}

// The demo group's seed as it stands in the source tree.
QString demoSeedText() {
    QFile file(test::sourceFile(QStringLiteral("assets/seed/demo.chama.json")));
    // An unreadable file gives an empty text; theDemoSeedFileAppliesCleanly checks for that before
    // it parses.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A null or absent column converts to 0, so rows without a figure, such as a fine nobody has paid
// towards, add nothing to the sum.
double sumOf(const QList<Row>& rows, const char* column) {
    double sum = 0;
    for (const Row& r : rows)
        sum += r.value(column).toDouble();
    return sum;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the slots ending in _data.
// A _data slot fills the table for the test of the same name, which then runs once per row and
// reads its columns with QFETCH by name, so column names and QFETCH variables must match.
class TestChamaSeeder : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDataDir> m_dir;
    // The seconds are not zero, so the expected stamp 2025-06-15T09:30:05 also shows that seconds
    // are kept. The tests share this clock and none of them moves it.
    SettableClock m_clock{QDateTime(QDate(2025, 6, 15), QTime(9, 30, 5))};

private slots:
    // Runs before each test function and each data row. Many tests open the same tenant name and
    // expect an empty store, so they rely on a directory of their own.
    void init() { m_dir = std::make_unique<test::TempDataDir>(); }
    // The stores are local to the test functions, so they are already destroyed when the directory
    // object goes.
    void cleanup() { m_dir.reset(); }

    void seedsMetaRulesAndRates() {
        const auto store = openSqliteStore("test.chama").store;
        ChamaSeeder::seedChama(*store, kSmallSeed, m_clock);
        // The seed holds no tenant, so this value has to come from the store that was opened.
        QCOMPARE(store->meta("tenant"), std::optional<QString>("test.chama"));
        QCOMPARE(store->meta("chama_name"), std::optional<QString>("Test Group"));
        QCOMPARE(store->meta("currency"), std::optional<QString>("KES"));
        // Compared as text, not as parsed JSON, so the order of the keys and the spelling of the
        // numbers count too. These are the rules of a group without its own: the demo group
        // differs in contribution and due day, as demoGroupRulesAndName shows.
        QCOMPARE(
            *store->meta("rules"),
            QString(R"({"id":1,"description":"Standard group rules","monthlyContribution":3000,)"
                    R"("minimumRepaymentRate":0.2,"contributionDueDay":25,"welfareClaimLimit":0,)"
                    R"("loanToSavingsMultiplier":2,"serviceFee":300,"absentFine":200,"lateArrivalFine":100,)"
                    R"("reminderDaysBeforeDue":3,"loanDurationMonths":2})"));
        // The same two rates, 0.07 reducing and 0.1 not reducing, are what upgradeChama falls back
        // to when the rules give none.
        QCOMPARE(*store->meta("rates"),
                 QString(R"([{"id":1,"rate":0.07,"isReducing":true,"isActive":true},)"
                         R"({"id":2,"rate":0.1,"isReducing":false,"isActive":true}])"));
        QCOMPARE(store->meta("created_at"), std::optional<QString>("2025-06-15T09:30:05"));
        // The content of the id is left open; what is fixed is that it is Base64 text that decodes
        // to 16 bytes.
        QCOMPARE(QByteArray::fromBase64(store->meta("device_id")->toLatin1()).size(), 16);
        // upgradeChama leaves the same number, so a freshly seeded store and an upgraded one end
        // at the same setup version.
        QCOMPARE(store->meta("setup_version"), std::optional<QString>("2"));
        QCOMPARE(store->rows("members").size(), 3);
        // The contribution in the seed carries no updatedAt, so the value must be the clock's time
        // at seeding.
        QCOMPARE(store->rows("contributions").front().value("updatedAt"), QVariant("2025-06-15T09:30:05"));
    }

    void demoGroupRulesAndName() {
        const auto store = openSqliteStore("demo.chama").store;
        // With the name taken out of the seed, the one built into the program for this tenant has
        // to step in.
        ChamaSeeder::seedChama(*store, seedWithout("chama"), m_clock);
        QCOMPARE(store->meta("chama_name"), std::optional<QString>("Dazida Rorider Odavi (demo)"));
        // Picks out single values: 2500 and 28 differ from the standard 3000 and 25, while the
        // service fee of 300 is the same in both.
        const Json rules = Json::parse(store->meta("rules")->toStdString());
        QCOMPARE(rules["monthlyContribution"].get<int>(), 2500);
        QCOMPARE(rules["contributionDueDay"].get<int>(), 28);
        QCOMPARE(rules["serviceFee"].get<int>(), 300);
        // Without a name in the seed or the register, the tenant names the group.
        const auto other = openSqliteStore("other.chama").store;
        ChamaSeeder::seedChama(*other, seedWithout("chama"), m_clock);
        QCOMPARE(other->meta("chama_name"), std::optional<QString>("other.chama"));
    }

    // Each row looks at one entry of one kind. count is how many entries the kind has in total and
    // place is the entry's position counted from 1, so the loan status row says that there are
    // five and that the fourth is "Rolled Over".
    void seedsTheLookupLists_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flag");  // null: none
        QTest::addColumn<QString>("extra"); // null: none
        QTest::newRow("member status") << "MemberStatus" << 3 << 3 << "Suspended"
                                       << "IsSuspended" << QString();
        // Flags cannot be worked out from names: "Suspended" has IsSuspended, but "Rolled Over"
        // has RolledOver without the prefix, and "File Attached" further down has IsUploaded. A
        // changed flag therefore needs its row changed by hand.
        QTest::newRow("loan status") << "LoanStatus" << 5 << 4 << "Rolled Over"
                                     << "RolledOver" << QString();
        // extra is compared as text, so the JSON must match to the character, without spaces.
        QTest::newRow("product") << "ProductInfo" << 1 << 1 << "Gold Product" << QString()
                                 << R"({"code":"GOLD"})";
        QTest::newRow("currency") << "CurrencyInfo" << 1 << 1 << "KES"
                                  << "BaseCurrency"
                                  << R"({"description":"KENYA SHILLING","symbol":"KSh"})";
        QTest::newRow("months") << "MonthsList" << 12 << 12 << "December"
                                << "Month12" << QString();
        QTest::newRow("welfare types") << "WelfareClaimType" << 6 << 4 << "Childbirth"
                                       << "IsChildbirth" << QString();
        QTest::newRow("investment") << "InvestmentType" << 8 << 6 << "Land / Property"
                                    << "IsLand" << QString();
        QTest::newRow("payment source") << "PaymentSource" << 2 << 2 << "Paybill (C2B)"
                                        << "IsC2B" << QString();
        QTest::newRow("notification") << "NotificationStatus" << 3 << 3 << "Not Configured"
                                      << "IsNotConfigured" << QString();
        QTest::newRow("batch") << "ExchangeBatchStatus" << 4 << 1 << "File Attached"
                               << "IsUploaded" << QString();
        // This kind has two rows because its names contain an apostrophe and an ampersand, which
        // must be stored as they are, not escaped.
        QTest::newRow("documents") << "DocumentCategory" << 10 << 2 << "Treasurer's Reports" << QString()
                                   << QString();
        QTest::newRow("documents &") << "DocumentCategory" << 10 << 4 << "Constitution & By-laws" << QString()
                                     << QString();
    }
    void seedsTheLookupLists() {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(int, place);
        QFETCH(QString, name);
        QFETCH(QString, flag);
        QFETCH(QString, extra);
        const auto store = openSqliteStore("test.chama").store;
        ChamaSeeder::seedChama(*store, kSmallSeed, m_clock);
        // The rows are gathered in the order the store returns them. Since the entry at index
        // place - 1 must also have sortOrder equal to place, the test covers both the row order
        // and the stored number.
        QList<Row> ofKind;
        for (const Row& row : store->rows("params"))
            if (row.value("kind") == kind)
                ofKind.append(row);
        QCOMPARE(ofKind.size(), count);
        const Row& row = ofKind.at(place - 1);
        QCOMPARE(row.value("sortOrder").toInt(), place);
        QCOMPARE(row.value("name").toString(), name);
        // Null is compared separately because a null QString equals an empty one: the text
        // comparison alone would accept "" where the column should be null.
        QCOMPARE(row.value("flag").isNull(), flag.isNull());
        QCOMPARE(row.value("flag").toString(), flag);
        QCOMPARE(row.value("extra").isNull(), extra.isNull());
        QCOMPARE(row.value("extra").toString(), extra);
    }

    void lookupKindsInOrder() {
        const auto store = openSqliteStore("test.chama").store;
        ChamaSeeder::seedChama(*store, kSmallSeed, m_clock);
        const QList<Row> rows = store->rows("params");
        // The total over all kinds. Adding or removing a lookup entry changes it, even for kinds
        // that have no row in seedsTheLookupLists_data.
        QCOMPARE(rows.size(), 104);
        QStringList kinds;
        // Adds a kind only when it differs from the one before, so a run of equal kinds counts
        // once. Rows in the order A, A, B, A would give A, B, A, and a kind whose rows are not
        // kept together fails the comparison.
        for (const Row& row : rows)
            if (kinds.isEmpty() || kinds.last() != row.value("kind").toString())
                kinds.append(row.value("kind").toString());
        QCOMPARE(kinds, (QStringList{"MemberStatus",
                                     "PaymentStatus",
                                     "LoanStatus",
                                     "ProductInfo",
                                     "PayoutStatus",
                                     "CurrencyInfo",
                                     "PolicyStatus",
                                     "MonthsList",
                                     "LoanApplicationStatus",
                                     "WelfareClaimType",
                                     "WelfareClaimStatus",
                                     "MeetingStatus",
                                     "AttendanceStatus",
                                     "InvestmentType",
                                     "InvestmentStatus",
                                     "DividendBasis",
                                     "DividendStatus",
                                     "PaymentSource",
                                     "MpesaTransactionStatus",
                                     "PaymentPurpose",
                                     "NotificationChannel",
                                     "NotificationStatus",
                                     "NotificationCategory",
                                     "ExchangeBatchStatus",
                                     "DocumentCategory"}));
    }

    // Outside the demo group, seeding creates one administrator and one login per member, but no
    // treasurer.
    void loginsOfARegisteredLikeGroup() {
        const auto store = openSqliteStore("test.chama").store;
        ChamaSeeder::seedChama(*store, kSmallSeed, m_clock);
        const QMap<QString, Row> users = usersByName(*store);
        QCOMPARE(users.keys(), (QStringList{"Admin@test.chama", "M001", "M002", "M003"}));
        // users is const, so the index operator returns a copy, or an empty row for an unknown
        // name, and the reference keeps that copy alive.
        const Row& admin = users["Admin@test.chama"];
        QCOMPARE(admin.value("role"), QVariant("admin"));
        QVERIFY(admin.value("memberNumber").isNull());
        // The display name joins the parts that exist, so a member with one name gets no stray
        // space: "Ann Auma", but plain "Ben" and "Chebet".
        QCOMPARE(users["M001"].value("displayName"), QVariant("Ann Auma"));
        QCOMPARE(users["M002"].value("displayName"), QVariant("Ben"));
        QCOMPARE(users["M003"].value("displayName"), QVariant("Chebet"));
        for (const char* member : {"M001", "M002", "M003"}) {
            const Row& user = users[member];
            QCOMPARE(user.value("memberNumber"), QVariant(member));
            QCOMPARE(user.value("role"), QVariant("member"));
            // The flag and the empty password go together: the member can get in without a
            // password and is marked as having to choose one.
            QCOMPARE(user.value("mustChangePassword"), QVariant(true));
            QVERIFY(accepts(user, ""));
            QVERIFY(!accepts(user, BuiltInChamas::demoPassword()));
        }
    }

    // The same seed under the demo tenant gives a treasurer login as well, extra roles for M001
    // and M003, and the demo password in place of the empty one.
    void loginsOfTheDemoGroup() {
        const auto store = openSqliteStore("demo.chama").store;
        ChamaSeeder::seedChama(*store, kSmallSeed, m_clock);
        const QMap<QString, Row> users = usersByName(*store);
        QCOMPARE(users.keys(),
                 (QStringList{"Admin@demo.chama", "M001", "M002", "M003", "Treasurer@demo.chama"}));
        QCOMPARE(users["Admin@demo.chama"].value("displayName"), QVariant("Administrator"));
        QCOMPARE(users["Treasurer@demo.chama"].value("role"), QVariant("treasurer"));
        QCOMPARE(users["Treasurer@demo.chama"].value("displayName"), QVariant("Treasurer"));
        // Extra roles hang on the member number and are appended to "member", separated by a comma
        // without a space.
        QCOMPARE(users["M001"].value("role"), QVariant("member,chairperson"));
        QCOMPARE(users["M002"].value("role"), QVariant("member"));
        QCOMPARE(users["M003"].value("role"), QVariant("member,secretary"));
        // The five logins share one password, so their salts must differ for their hashes to
        // differ. A set drops duplicates, and its size equals the number of users only if no salt
        // is used twice.
        QSet<QString> salts;
        for (const Row& user : users) {
            QVERIFY(accepts(user, "Zivko4713"));
            QVERIFY(!accepts(user, ""));
            QCOMPARE(user.value("mustChangePassword"), QVariant(false));
            salts.insert(user.value("passwordSalt").toString());
        }
        QCOMPARE(salts.size(), users.size());
    }

    void badRecordsFailWithTheFirstThreeLinesAndLeaveNothing() {
        Json seed = Json::parse(kSmallSeed);
        // Five bad fines are one way to show the limit of three: F4 and F5 fail for the same
        // reason but must not appear in the message. The small seed has no fines, so the first
        // push_back creates the list.
        for (int i = 1; i <= 5; ++i)
            seed["records"]["fines"].push_back(Json{{"code", QStringLiteral("F%1").arg(i).toStdString()},
                                                    {"memberNumber", "M404"},
                                                    {"amount", 100 * i}});
        const auto store = openSqliteStore("test.chama").store;
        try {
            ChamaSeeder::seedChama(*store, QString::fromStdString(seed.dump()), m_clock);
            // Reached only if seedChama returns normally, which would mean that the bad records
            // were accepted.
            QFAIL("no failure");
        } catch (const SeedError& e) {
            QCOMPARE(e.message(), QString("The seed file of test.chama has problems: "
                                          "Fines: F1 · M404 · 100 — member M404 is not on this phone; "
                                          "Fines: F2 · M404 · 200 — member M404 is not on this phone; "
                                          "Fines: F3 · M404 · 300 — member M404 is not on this phone"));
        }
        // The members and the contribution of this seed are valid, yet they must be absent too:
        // one bad record undoes the whole seeding, not just its own line.
        verifyNothingWritten(*store);
        QVERIFY(store->rows("users").isEmpty());
        // The same store seeds well afterwards.
        ChamaSeeder::seedChama(*store, kSmallSeed, m_clock);
        QVERIFY(ChamaSeeder::isSeeded(*store));
    }

    // The message column also chooses the exception type: a text means a SeedError with that
    // message, a null means an ExchangeFormatError.
    void unusableSeedsWriteNothing_data() {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("message"); // null: a format failure of the exchange document
        QTest::newRow("not JSON") << "{\"format\": "
                                  << "The seed file of test.chama is not a JSON object.";
        // This is valid JSON, so the row shows that the top level must be an object and not merely
        // parse.
        QTest::newRow("a list") << "[]"
                                << "The seed file of test.chama is not a JSON object.";
        // Code that recurses once per level could run out of stack at this depth. The seeder has
        // to refuse the text with the same error as broken JSON.
        QTest::newRow("a name a hundred thousand lists deep")
            << QString::fromUtf8(test::exchangeWithNestedName(100000))
            << "The seed file of test.chama is not a JSON object.";
        QTest::newRow("name not a text")
            << R"({"format": "lumeko-exchange", "version": 1, "chama": 5, "records": {}})"
            << "The seed file of test.chama gives the group's name as something other than a text.";
        // The version is judged by the exchange format itself, so its own exception comes through
        // without being wrapped in a SeedError.
        QTest::newRow("version 2") << R"({"format": "lumeko-exchange", "version": 2, "records": {}})"
                                   << QString();
    }
    void unusableSeedsWriteNothing() {
        QFETCH(QString, seed);
        QFETCH(QString, message);
        const auto store = openSqliteStore("test.chama").store;
        try {
            ChamaSeeder::seedChama(*store, seed, m_clock);
            QFAIL("no failure");
        } catch (const SeedError& e) {
            QCOMPARE(e.message(), message);
        } catch (const ExchangeFormatError& e) {
            // Without this line, a row that expects a SeedError could pass on a format error
            // instead.
            QVERIFY(message.isNull());
            QCOMPARE(e.message(), Exchange::kVersionMessage);
        }
        // Runs after either handler, so both kinds of failure must leave the store empty.
        verifyNothingWritten(*store);
    }

    void upgradeWritesMissingRates_data() {
        QTest::addColumn<QString>("rules"); // null: no meta value
        QTest::addColumn<QString>("rates"); // null: no meta value
        QTest::addColumn<QString>("expected");
        // %1 is the reducing rate and %2 the other one. The two-argument form of arg fills both in
        // a single pass.
        const QString r = R"([{"id":1,"rate":%1,"isReducing":true,"isActive":true},)"
                          R"({"id":2,"rate":%2,"isReducing":false,"isActive":true}])";
        // The rate found in the rules goes to entry 1, and the one the rules do not mention takes
        // its default: 0.05 and 0.1.
        QTest::newRow("reducing rate in the rules")
            << R"({"reducingBalanceRate":0.05})" << QString() << r.arg("0.05", "0.1");
        // initialPenaltyRate feeds entry 2, the one that is not reducing, so 0.12 takes the place
        // of 0.1.
        QTest::newRow("both rates in the rules")
            << R"({"initialPenaltyRate":0.12,"reducingBalanceRate":0.06})" << QString()
            << r.arg("0.06", "0.12");
        QTest::newRow("no rules") << QString() << QString() << r.arg("0.07", "0.1");
        // Rules that are nested too deeply to read count as no rules: the upgrade still finishes
        // and writes the default rates.
        QTest::newRow("rules nested a hundred thousand deep")
            << QString::fromStdString("{\"reducingBalanceRate\":" + test::nestedLists(100000) + "}")
            << QString() << r.arg("0.07", "0.1");
        // Rates that are already there stay exactly as they are, even though the rules hold a
        // different figure and the list has just one entry.
        QTest::newRow("rates kept") << R"({"reducingBalanceRate":0.05})"
                                    << R"([{"id":7,"rate":0.2}])"
                                    << R"([{"id":7,"rate":0.2}])";
    }
    void upgradeWritesMissingRates() {
        QFETCH(QString, rules);
        QFETCH(QString, rates);
        QFETCH(QString, expected);
        const auto store = openSqliteStore("test.chama").store;
        // A null column leaves the meta key unset, which is a different case from storing an empty
        // text.
        if (!rules.isNull())
            store->setMeta("rules", rules);
        if (!rates.isNull())
            store->setMeta("rates", rates);
        ChamaSeeder::upgradeChama(*store);
        QCOMPARE(store->meta("rates"), std::optional<QString>(expected));
        QCOMPARE(store->meta("setup_version"), std::optional<QString>("2"));
    }

    // Each row describes one login before the upgrade and what must become of it. Where kept is
    // false, the last two columns are not looked at, because the test ends once the login is gone.
    void upgradeBringsLoginsUpToDate_data() {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("memberNumber"); // null: none
        QTest::addColumn<QString>("password");     // empty: a login without a password
        QTest::addColumn<bool>("mustChange");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("roleAfter");
        QTest::addColumn<QString>("accepted"); // the password the login accepts afterwards
        const QString demo = "demo.chama", other = "test.chama";
        QTest::newRow("treasurer without password, other group: deleted")
            << other << "treasurer" << QString() << "" << true << false << QString() << QString();
        // Together with the row before, this shows that outside the demo group a treasurer login
        // is deleted when it has no password, and survives with its password when it has one.
        QTest::newRow("treasurer with password, other group: kept")
            << other << "treasurer" << QString() << "Secret123" << false << true << "treasurer"
            << "Secret123";
        QTest::newRow("treasurer without password, demo: kept")
            << demo << "treasurer" << QString() << "" << true << true << "treasurer"
            << "";
        // An administrator of the demo group with an empty password is given the demo password,
        // whereas the next row shows that other groups keep the empty one.
        QTest::newRow("admin without password, demo: demo password")
            << demo << "admin" << QString() << "" << false << true << "admin"
            << "Zivko4713";
        QTest::newRow("admin without password, other group: unchanged")
            << other << "admin" << QString() << "" << true << true << "admin"
            << "";
        // A member who still has to change the password loses the old one and can then enter with
        // an empty one. The flag stays set, so the change is still due.
        QTest::newRow("member must change, other group: password cleared")
            << other << "member"
            << "M002"
            << "Old-Random-1" << true << true << "member"
            << "";
        // The role is trimmed and put in lower case, " Member " becoming "member". The password
        // stays because no change is due.
        QTest::newRow("member with a password, other group: kept") << other << " Member "
                                                                   << "M002"
                                                                   << "Secret123" << false << true << "member"
                                                                   << "Secret123";
        // Three rules at once: the number m001 matches M001 despite its case, a login with a
        // member number gains the member role, and the roles come out in a fixed order, with the
        // existing treasurer role last.
        QTest::newRow("demo M001 gets chairperson, roles in order")
            << demo << "Treasurer"
            << "m001"
            << "Zivko4713" << false << true << "member,chairperson,treasurer"
            << "Zivko4713";
        QTest::newRow("demo M003 without role") << demo << ""
                                                << "M003"
                                                << "Zivko4713" << false << true << "member,secretary"
                                                << "Zivko4713";
        // The counterpart of the member row for the other group: here the password survives
        // although a change is due. M005 gains no extra role.
        QTest::newRow("demo member must change keeps the password") << demo << "member"
                                                                    << "M005"
                                                                    << "Zivko4713" << true << true << "member"
                                                                    << "Zivko4713";
    }
    void upgradeBringsLoginsUpToDate() {
        QFETCH(QString, tenant);
        QFETCH(QString, role);
        QFETCH(QString, memberNumber);
        QFETCH(QString, password);
        QFETCH(bool, mustChange);
        QFETCH(bool, kept);
        QFETCH(QString, roleAfter);
        QFETCH(QString, accepted);
        const auto store = openSqliteStore(tenant).store;
        Row user =
            LocalPasswords::user("login", "Someone", role, password,
                                 memberNumber.isNull() ? std::nullopt : std::optional<QString>(memberNumber));
        // Overwrites the flag that came with the new row, so a data row can combine any password
        // with either value of the flag.
        user.insert("mustChangePassword", mustChange);
        store->insert("users", user);
        ChamaSeeder::upgradeChama(*store);

        const QList<Row> users = store->rows("users");
        QCOMPARE(users.size(), kept ? 1 : 0);
        // A deleted login leaves the list empty, so users[0] below would be out of range.
        if (!kept)
            return;
        QCOMPARE(users[0].value("role").toString(), roleAfter);
        QVERIFY(accepts(users[0], accepted));
        QCOMPARE(users[0].value("mustChangePassword").toBool(), mustChange);
    }

    // A payout without a status is taken as paid, while a status that is present, here
    // "Scheduled", is left alone.
    void upgradeMarksOldPayoutsPaid() {
        const auto store = openSqliteStore("test.chama").store;
        store->insert("payouts", Row{{"code", "CH1"}, {"amount", 100.0}});
        store->insert("payouts", Row{{"code", "CH2"}, {"amount", 100.0}, {"status", "Scheduled"}});
        ChamaSeeder::upgradeChama(*store);
        const QList<Row> payouts = store->rows("payouts");
        QCOMPARE(payouts[0].value("status"), QVariant("Paid"));
        QCOMPARE(payouts[1].value("status"), QVariant("Scheduled"));
    }

    // Sets up something for the upgrade to do in each area: rates to derive, a payout without
    // status, a member login and a treasurer login to delete. The state after the first run is
    // then the yardstick for the second.
    void upgradeTwiceChangesNothingTheSecondTime() {
        const auto store = openSqliteStore("test.chama").store;
        store->setMeta("rules", R"({"reducingBalanceRate":0.05})");
        store->insert("payouts", Row{{"code", "CH1"}, {"amount", 100.0}});
        store->insert("users", LocalPasswords::user("M001", "A", "member", "", QString("M001")));
        store->insert("users", LocalPasswords::user("Treasurer@test.chama", "T", "treasurer", ""));
        ChamaSeeder::upgradeChama(*store);
        const QList<Row> users = store->rows("users");
        const std::optional<QString> rates = store->meta("rates");
        const QList<Row> payouts = store->rows("payouts");

        ChamaSeeder::upgradeChama(*store);
        // Whole rows are compared, salt and hash included, so a second run that hashed an
        // unchanged password with a new salt would be noticed.
        QCOMPARE(store->rows("users"), users);
        QCOMPARE(store->meta("rates"), rates);
        QCOMPARE(store->rows("payouts"), payouts);
        // Shows that the first run really did something: of the two logins, the treasurer without
        // a password is gone.
        QCOMPARE(users.size(), 1);
    }

    // Compares the built-in seed with the file in the source tree, so a program built with an
    // outdated copy fails here.
    void theDemoSeedIsBuiltIntoTheProgram() {
        const test::Outcome<QString> text = test::await(LocalChamas::loadSeed("demo.chama"));
        // Must come before the value is read: QVERIFY leaves the test on failure, so the next line
        // does not touch a missing value.
        QVERIFY(text.ok());
        QCOMPARE(*text.value, demoSeedText());
        // A group without a built-in seed gives a failed outcome rather than an empty text.
        QVERIFY(!test::await(LocalChamas::loadSeed("umoja.chama")).ok());
    }

    void theDemoSeedFileAppliesCleanly() {
        const QString text = demoSeedText();
        // Json::parse throws on an empty text, so a missing file is caught here as a plain test
        // failure.
        QVERIFY(!text.isEmpty());
        const Json seed = Json::parse(text.toStdString());
        QCOMPARE(seed["chama"].get<std::string>(), std::string("Dazida Rorider Odavi (demo)"));
        std::size_t records = 0;
        // Adds up the lengths of all record lists. As created must equal this sum, a record that
        // was skipped, or that updated an earlier one instead of creating its own, shows up.
        for (auto it = seed["records"].begin(); it != seed["records"].end(); ++it)
            records += it->size();

        const auto store = openSqliteStore("demo.chama").store;
        // Calls the exchange directly instead of seedChama, because the test needs the count and
        // the list of problems that apply returns.
        const ApplyResult applied = Exchange::apply(*store, seed, m_clock);
        QCOMPARE(applied.problems, QStringList{});
        QCOMPARE(std::size_t(applied.created), records);
        QStringList members;
        for (const Row& m : store->rows("members"))
            members << m.value("memberNumber").toString();
        for (const char* wanted : {"M001", "M003", "M005"})
            QVERIFY(members.contains(wanted));
        QVERIFY(members.size() >= 10 && members.size() <= 14);
    }

    void theDemoSeedFiguresAddUp() {
        const auto store = openSqliteStore("demo.chama").store;
        ChamaSeeder::seedChama(*store, demoSeedText(), m_clock);
        // One login per member, plus the administrator and the treasurer of the demo group.
        QCOMPARE(store->rows("users").size(), store->rows("members").size() + 2);

        // Every loan's balance fits its status, and repayments never exceed what is owed.
        QSet<QString> loanStatuses;
        const QList<Row> repayments = store->rows("repayments");
        for (const Row& loan : store->rows("loans")) {
            const QString code = loan.value("code").toString();
            double repaid = 0;
            for (const Row& r : repayments)
                if (r.value("loanCode").toString().compare(code, Qt::CaseInsensitive) == 0)
                    repaid += r.value("amount").toDouble();
            // What is still owed: amount plus interest, less repayments and less what was rolled
            // into another loan. A loan of 10000 with 700 interest, 4000 repaid and 6700 rolled
            // over comes to 0.
            const double balance = loan.value("amount").toDouble() + loan.value("interest").toDouble() -
                                   repaid - loan.value("rolledAmount").toDouble();
            const QString status = loan.value("status").toString();
            loanStatuses.insert(status);
            // The half-cent tolerance allows for rounding in the sums of doubles. Anything further
            // below zero means that more was repaid than was owed.
            QVERIFY2(balance > -0.005, qPrintable(code));
            if (status == "Fully Paid" || status == "Rolled Over")
                QVERIFY2(qAbs(balance) < 0.005, qPrintable(code));
            else
                QVERIFY2(balance > 0, qPrintable(code));
            // Interest is a flat share of the amount, rounded to a whole unit: 5130 at 0.07 is
            // 359.1, stored as 359.
            QCOMPARE(loan.value("interest").toDouble(),
                     std::round(loan.value("amount").toDouble() * loan.value("interestRate").toDouble()));
        }
        // Set equality works both ways: each of the three statuses must occur in the demo data,
        // and no other may.
        QCOMPARE(loanStatuses, (QSet<QString>{"Active", "Fully Paid", "Rolled Over"}));
        // Dates are stored as year-month-day, so comparing them as text follows the calendar. The
        // cut-off is a fixed date and does not depend on the test clock.
        const auto overdue = [&] {
            for (const Row& loan : store->rows("loans"))
                if (loan.value("status") == "Active" && loan.value("dueDate").toString() < "2026-12-15")
                    return true;
            return false;
        };
        QVERIFY(overdue());

        // A disbursed application names its loan, for the same member and amount.
        QSet<QString> applicationStatuses;
        for (const Row& a : store->rows("loanApplications")) {
            applicationStatuses.insert(a.value("status").toString());
            if (a.value("status") != "Disbursed")
                continue;
            const QString loanCode = a.value("loanCode").toString();
            QCOMPARE(store->value("loans", "code", loanCode, "memberNumber"), a.value("memberNumber"));
            QCOMPARE(store->value("loans", "code", loanCode, "amount"), a.value("amount"));
        }
        QCOMPARE(applicationStatuses, (QSet<QString>{"Submitted", "Approved", "Rejected", "Disbursed"}));

        QSet<QString> claimStatuses;
        for (const Row& c : store->rows("welfareClaims")) {
            claimStatuses.insert(c.value("status").toString());
            // A claim with no approved amount yet counts as 0 and passes, so the check works for
            // every status.
            QVERIFY(c.value("amountApproved").toDouble() <= c.value("amountRequested").toDouble());
        }
        QCOMPARE(claimStatuses, (QSet<QString>{"Submitted", "Approved", "Rejected", "Paid"}));

        QSet<QString> payoutStatuses, meetingStatuses;
        for (const Row& p : store->rows("payouts"))
            payoutStatuses.insert(p.value("status").toString());
        for (const Row& m : store->rows("meetings"))
            meetingStatuses.insert(m.value("status").toString());
        QCOMPARE(payoutStatuses, (QSet<QString>{"Paid", "Scheduled"}));
        QCOMPARE(meetingStatuses, (QSet<QString>{"Held", "Cancelled", "Scheduled"}));

        int pending = 0, outstandingFines = 0;
        QSet<QString> paidMonths;
        for (const Row& c : store->rows("contributions")) {
            // A contribution without a payment date is pending. The others are reduced to year and
            // month, 2025-01-20 becoming 2025-01, and more than 12 different months means that the
            // payments reach over more than one year.
            if (c.value("paidOn").isNull())
                ++pending;
            else
                paidMonths.insert(c.value("paidOn").toString().left(7));
        }
        // A fine counts as outstanding while less than its full amount is paid, so 50 paid of 200
        // counts, and so does nothing paid at all.
        for (const Row& f : store->rows("fines"))
            if (f.value("amountPaid").toDouble() < f.value("amount").toDouble())
                ++outstandingFines;
        QVERIFY(pending > 0);
        QVERIFY(paidMonths.size() > 12);
        // The upper bound makes sure that at least one fine is settled, so the demo shows both
        // states.
        QVERIFY(outstandingFines > 0 && outstandingFines < store->rows("fines").size());

        // The group's cash stays positive: what came in exceeds what went out.
        const double in =
            sumOf(store->rows("repayments"), "amount") + sumOf(store->rows("fines"), "amountPaid");
        // These three are summed by hand because just part of their rows moved money:
        // contributions with a payment date, and payouts and welfare claims with the status
        // "Paid".
        double contributions = 0, payouts = 0, welfare = 0;
        for (const Row& c : store->rows("contributions"))
            if (!c.value("paidOn").isNull())
                contributions += c.value("amount").toDouble();
        for (const Row& p : store->rows("payouts"))
            if (p.value("status") == "Paid")
                payouts += p.value("amount").toDouble();
        for (const Row& c : store->rows("welfareClaims"))
            if (c.value("status") == "Paid")
                welfare += c.value("amountApproved").toDouble();
        // Loans enter by freshDisbursement, not by the amount used for the balance above, and
        // welfare claims by the amount approved, not the one requested.
        const double out = sumOf(store->rows("loans"), "freshDisbursement") +
                           sumOf(store->rows("expenses"), "totalCost") + payouts + welfare;
        QVERIFY(contributions + in - out > 0);
    }
};

// Supplies a main without a GUI application, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestChamaSeeder)
#include "TestChamaSeeder.moc"
