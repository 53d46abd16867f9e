/*
 * Tests how a device's chama stores are found, opened, seeded and signed in to. Most of the
 * opening tests go through LocalChamas::open, a coroutine whose outcome test::await turns into a
 * value or an error. The open stores, the seed loader and the demo password are shared by the
 * whole process, so init and cleanup reset the first two around every test, and the test that
 * changes the password puts it back. The sign-in and account tests leave the register aside: they
 * open a store file directly, which also lets them use a group that is not registered.
 */
#include "data/errors/ApiException.h"
#include "data/groups/BuiltInChamas.h"
#include "data/groups/ChamaSeeder.h"
#include "data/groups/LocalChamas.h"
#include "data/groups/LocalPasswords.h"
#include "data/store/SqliteChamaStore.h"
#include "support/AwaitTask.h"
#include "support/StoreChildProcess.h"
#include "support/TempDataDir.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <chrono>

using namespace vorimo;
using namespace std::chrono_literals;

namespace {

// Two members and no users: the accounts the tests sign in with are made by the seeding itself,
// not read from this text.
const char* kSeed = R"({"format": "lumeko-exchange", "version": 1, "records": {
  "members": [{"memberNumber": "M001", "firstName": "Ann"}, {"memberNumber": "M005", "firstName": "Eve"}]}})";

// The contribution names M404, but the text holds no members, so seeding it fails with a
// SeedError.
const char* kBadSeed = R"({"format": "lumeko-exchange", "version": 1, "records": {
  "contributions": [{"code": "C1", "memberNumber": "M404", "amount": 100}]}})";

// A seed loader that answers after a short wait, so that openings overlap, and counts its calls.
struct SlowLoader {
    // The loader writes to this object through a captured pointer, so a SlowLoader must outlive
    // every call made to its loader.
    int calls = 0;
    QString text = kSeed;

    LocalChamas::SeedLoader loader() {
        return [this](QString) -> QCoro::Task<QString> {
            ++calls;
            // The text is copied before the wait. After it the coroutine uses only this local, so
            // a change to text meanwhile, or the loss of the closure, does not affect the answer.
            const QString answer = text;
            co_await QCoro::sleepFor(30ms);
            co_return answer;
        };
    }
};

// Rethrows the stored exception to learn its type, since an exception_ptr cannot be inspected
// directly. The pointer must not be null. A type not expected here gives a fixed text, so a
// comparison with a real message fails visibly.
QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e.message();
    } catch (const SeedError& e) {
        return e.message();
    } catch (...) {
        return "other failure";
    }
}

} // namespace

class TestLocalChamas : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDataDir> m_dir;

private slots:
    // Qt Test runs this before each test function and before each data row, so every row starts
    // with an empty directory and a register holding no stores from the row before.
    void init() {
        m_dir = std::make_unique<test::TempDataDir>();
        LocalChamas::forgetOpenStores();
        LocalChamas::setSeedLoader({});
    }
    void cleanup() {
        // The register lets go of its stores before the directory with their files is removed.
        LocalChamas::forgetOpenStores();
        LocalChamas::setSeedLoader({});
        m_dir.reset();
    }

    void isKnown_data() {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<bool>("known");
        QTest::newRow("demo") << "demo.chama" << true;
        QTest::newRow("demo in capitals") << "DEMO.Chama" << true;
        QTest::newRow("unregistered") << "umoja.chama" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isKnown() {
        QFETCH(QString, tenant);
        QFETCH(bool, known);
        QCOMPARE(LocalChamas::isKnown(tenant), known);
    }

    void tenantOf_data() {
        QTest::addColumn<QString>("login");
        // QFETCH keeps the difference between a null and an empty string, so a null QString can
        // stand for "no tenant" in tenantOf.
        QTest::addColumn<QString>("tenant"); // null: none
        QTest::newRow("member of demo") << "M005@demo.chama"
                                        << "demo.chama";
        QTest::newRow("any case, blanks around") << "  admin@Demo.CHAMA "
                                                 << "demo.chama";
        QTest::newRow("last @ counts") << "a@b@demo.chama"
                                       << "demo.chama";
        QTest::newRow("unregistered group") << "M005@umoja.chama" << QString();
        QTest::newRow("no @") << "M005" << QString();
        QTest::newRow("@ first") << "@demo.chama" << QString();
        QTest::newRow("@ last") << "M005@" << QString();
        // The last @ leaves "other" as the group. The registered name in the middle must not be
        // picked up.
        QTest::newRow("demo before another @") << "M005@demo.chama@other" << QString();
    }
    void tenantOf() {
        QFETCH(QString, login);
        QFETCH(QString, tenant);
        const std::optional<QString> found = LocalChamas::tenantOf(login);
        QCOMPARE(found.has_value(), !tenant.isNull());
        if (found)
            QCOMPARE(*found, tenant);
    }

    void adminPasswordFollowsTheDemoSetting() {
        QCOMPARE(BuiltInChamas::demoPassword(), QString("Zivko4713"));
        QCOMPARE(BuiltInChamas::adminPassword("Demo.Chama"), QString("Zivko4713"));
        BuiltInChamas::setDemoPassword("Other123");
        QCOMPARE(BuiltInChamas::adminPassword("demo.chama"), QString("Other123"));
        // The setting outlives this test, and the rows of signIn expect the default password, so
        // it has to be put back.
        BuiltInChamas::setDemoPassword(BuiltInChamas::kDefaultDemoPassword);
        // A group outside the register has no administrator password; the answer is an empty
        // string, not an error.
        QCOMPARE(BuiltInChamas::adminPassword("umoja.chama"), QString());
    }

    void registerHoldsTheDemoGroupOnly() {
        QCOMPARE(BuiltInChamas::all().size(), 1);
        const BuiltInChama* demo = BuiltInChamas::find("demo.chama");
        QVERIFY(demo);
        QCOMPARE(demo->displayName, QString("Dazida Rorider Odavi (demo)"));
        // Member numbers are matched without regard to case: "m001" finds the roles kept for M001.
        // A member with no office, such as M005 below, gets an empty list.
        QCOMPARE(BuiltInChamas::memberRoles("demo.chama", "m001"), QStringList{"chairperson"});
        QCOMPARE(BuiltInChamas::memberRoles("demo.chama", "M003"), QStringList{"secretary"});
        QCOMPARE(BuiltInChamas::memberRoles("demo.chama", "M005"), QStringList{});
    }

    void openOutsideTheRegisterFails() {
        const auto outcome = test::await(LocalChamas::open("Umoja.Chama"));
        const ApiException* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        // The message repeats the group as it was typed, capitals included, while the example
        // address in it uses the lower-case form.
        QCOMPARE(e->message(),
                 QString("There is no chama \"Umoja.Chama\" on this device. Sign in with the email "
                         "your chama gave you, e.g. M005@umoja.chama."));
        QCOMPARE(e->statusCode(), std::optional<int>(404));
        QVERIFY(!e->unauthorized());
        QVERIFY(!e->network());
        // The refusal must come before any file is made, otherwise a mistyped group would leave an
        // empty store behind.
        QVERIFY(!QFile::exists(m_dir->filePath(storeFileName("umoja.chama"))));
    }

    void concurrentFirstOpeningsShareOneStore() {
        SlowLoader slow;
        LocalChamas::setSeedLoader(slow.loader());
        // Both openings are started before either is awaited. The loader waits 30 ms, so the
        // second arrives while the first is still seeding and has to join it, although the name is
        // written in other case.
        auto first = LocalChamas::open("demo.chama");
        auto second = LocalChamas::open("DEMO.chama");
        const auto a = test::await(std::move(first));
        const auto b = test::await(std::move(second));
        QVERIFY(a.ok() && b.ok());
        // Compares the addresses: both callers must hold the same store object, not two
        // connections to one file.
        QCOMPARE(a.value->get(), b.value->get());
        QCOMPARE(slow.calls, 1);
        QCOMPARE((*a.value)->rows("members").size(), 2);
        // Four users from two members: besides the member numbers, the demo group has logins of
        // its own, such as Admin and Treasurer in signIn_data.
        QCOMPARE((*a.value)->rows("users").size(), 4);
        // Later calls answer the open store at once.
        const auto c = test::await(LocalChamas::open("demo.chama"));
        QCOMPARE(c.value->get(), a.value->get());
        QCOMPARE(slow.calls, 1);
    }

    // Both callers waiting on one opening receive its failure. The register must then drop that
    // opening, or every later call would get the old error again.
    void failedOpeningIsForgottenAndTheNextOneSeedsAfresh() {
        SlowLoader slow;
        slow.text = kBadSeed;
        LocalChamas::setSeedLoader(slow.loader());
        auto first = LocalChamas::open("demo.chama");
        auto waiting = LocalChamas::open("demo.chama");
        const auto a = test::await(std::move(first));
        const auto b = test::await(std::move(waiting));
        const QString message = "The seed file of demo.chama has problems: "
                                "Savings: C1 · M404 · 100 — member M404 is not on this phone";
        QCOMPARE(messageOf(a.error), message);
        QCOMPARE(messageOf(b.error), message);
        QVERIFY(test::errorAs<SeedError>(b));

        slow.text = kSeed;
        const auto again = test::await(LocalChamas::open("demo.chama"));
        QVERIFY(again.ok());
        // One call served the two failed openings together and one the retry. Since an existing
        // store is not seeded, the second call also shows that the failed attempt left nothing
        // that passes for a finished store.
        QCOMPARE(slow.calls, 2);
        QCOMPARE((*again.value)->rows("members").size(), 2);
        QCOMPARE((*again.value)->meta("setup_version"), std::optional<QString>("2"));
    }

    // An empty file at the group's path was not made by the program: the opening fails as for a
    // damaged file, seeds nothing and leaves the file as it was; the next opening says the same.
    void anEmptyFileFoundIsDamagedNotSeeded() {
        const QString path = m_dir->filePath(storeFileName("demo.chama"));
        {
            // Opening for writing creates the file with no content. The block ends the QFile's
            // life, so the file is closed before the store code meets it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        SlowLoader slow;
        LocalChamas::setSeedLoader(slow.loader());
        for (int round = 0; round < 2; ++round) {
            const auto opened = test::await(LocalChamas::open("demo.chama"));
            QVERIFY(!opened.ok());
            const StoreError* error = test::errorAs<StoreError>(opened);
            QVERIFY(error);
            QCOMPARE(int(error->kind()), int(StoreError::Kind::Damaged));
            QCOMPARE(QString::fromUtf8(error->what()),
                     "The group's file is damaged and cannot be read (" + path +
                         "). Restore it from a backup, or remove it and fetch the group again.");
            // The loader is not even asked: the damage is noticed before seeding begins, in both
            // rounds.
            QCOMPARE(slow.calls, 0);
            QCOMPARE(QFileInfo(path).size(), qint64(0));
        }
    }

    // A file the program makes itself is the one it seeds, and nothing else is left beside it.
    void aFileMadeHereIsSeeded() {
        SlowLoader slow;
        LocalChamas::setSeedLoader(slow.loader());
        const auto opened = test::await(LocalChamas::open("demo.chama"));
        QVERIFY(opened.ok());
        QCOMPARE(slow.calls, 1);
        QCOMPARE((*opened.value)->meta("setup_version"), std::optional<QString>("2"));
        // The store is still held by opened at this point, so the list shows what lies in the
        // directory while it is in use.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{storeFileName("demo.chama")});
    }

    void anExistingStoreIsUpgradedNotSeeded() {
        SlowLoader slow;
        LocalChamas::setSeedLoader(slow.loader());
        // The outcome is a temporary, gone at the end of this statement. With forgetOpenStores
        // after it, nothing in the test holds the store, and the next opening has to start from
        // the file.
        QVERIFY(test::await(LocalChamas::open("demo.chama")).ok());
        LocalChamas::forgetOpenStores(); // as in a new run of the program
        const auto reopened = test::await(LocalChamas::open("demo.chama"));
        QVERIFY(reopened.ok());
        // Still the one call from the first opening; the users counted below therefore come from
        // the file.
        QCOMPARE(slow.calls, 1);
        QCOMPARE((*reopened.value)->rows("users").size(), 4);
    }

    // The program keeps its stores in the register until it ends: the application's teardown closes
    // them (the child exits with 3 when one outlives it), and nothing crashes on the way out.
    void aProgramEndsCleanlyWithItsStoresOpen() {
        // Both rounds use the same directory: in the first the child has to make the store, in the
        // second it finds the one left by the first. The round's name serves as the failure text.
        for (const char* round : {"created", "reopened"}) {
            test::StoreChildProcess child({"keep", m_dir->path(), "demo.chama"});
            QCOMPARE(child.nextLine(), QString("done"));
            QVERIFY2(child.waitForExit(), round);
            QVERIFY2(child.exitedNormally(), qPrintable(round + (": " + child.errorOutput())));
            QCOMPARE(child.exitCode(), 0);
        }
    }

    // No seed loader is set here, as init has cleared it, so the group has to open from what the
    // program brings along. The reference to the store is good only while opened is alive.
    void theBuiltInDemoGroupOpensAndSignsIn() {
        const auto opened = test::await(LocalChamas::open("demo.chama"));
        QVERIFY(opened.ok());
        ChamaStore& store = **opened.value;
        QCOMPARE(store.meta("chama_name"), std::optional<QString>("Dazida Rorider Odavi (demo)"));
        QCOMPARE(LocalChamas::authenticate(store, "M005@demo.chama", BuiltInChamas::demoPassword()),
                 QString("M005"));
    }

    void signIn_data() {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userName"); // null: refused
        // The two groups differ in how their accounts start. Those of demo.chama get the demo
        // password, while M001 of test.chama has none yet and gets in with the empty password
        // alone.
        const QString demo = "demo.chama", other = "test.chama", pw = "Zivko4713";
        QTest::newRow("admin") << demo << "admin" << pw << "Admin@demo.chama";
        QTest::newRow("admin, capitals and group")
            << demo << " ADMIN@Demo.Chama " << pw << "Admin@demo.chama";
        QTest::newRow("treasurer") << demo << "treasurer" << pw << "Treasurer@demo.chama";
        QTest::newRow("member number") << demo << "m005" << pw << "M005";
        QTest::newRow("member number with group") << demo << "M005@DEMO.CHAMA" << pw << "M005";
        QTest::newRow("wrong password") << demo << "M005"
                                        << "Zivko4714" << QString();
        QTest::newRow("password in other case") << demo << "M005"
                                                << "zivko4713" << QString();
        QTest::newRow("unknown login") << demo << "M404" << pw << QString();
        // The member number and password would both fit; the login is refused because its suffix
        // names a group other than the store's.
        QTest::newRow("another group's suffix") << demo << "M005@umoja.chama" << pw << QString();
        QTest::newRow("blank login") << demo << "  " << pw << QString();
        QTest::newRow("must change, empty password") << other << "M001"
                                                     << ""
                                                     << "M001";
        QTest::newRow("must change, any other password") << other << "M001" << pw << QString();
        // The empty password is what an account without a password accepts, so here only the rule
        // about blank logins can refuse.
        QTest::newRow("blank login never the administrator") << other << ""
                                                             << "" << QString();
        // Once the group is cut off, the name left is empty and has to be refused like a blank
        // login.
        QTest::newRow("@ and the group only") << other << "@test.chama"
                                              << "" << QString();
    }
    void signIn() {
        QFETCH(QString, tenant);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, userName);
        // Opened past the register because LocalChamas::open would refuse test.chama. Each row has
        // its own directory, so the seeding always meets a new store.
        const auto store = openSqliteStore(tenant).store;
        ChamaSeeder::seedChama(*store, kSeed);
        try {
            const QString signedIn = LocalChamas::authenticate(*store, login, password);
            // Reaching this line means the login was accepted, which is a failure for rows with a
            // null userName; the catch block checks the opposite case.
            QVERIFY2(!userName.isNull(), qPrintable("accepted as " + signedIn));
            QCOMPARE(signedIn, userName);
        } catch (const ApiException& e) {
            QVERIFY2(userName.isNull(), qPrintable(e.message()));
            // Every refusal carries the same text and status, so the caller cannot tell an unknown
            // login from a wrong password. unauthorized() stays false even though the status is
            // 401.
            QCOMPARE(e.message(), QString("Incorrect user name or password."));
            QCOMPARE(e.statusCode(), std::optional<int>(401));
            QVERIFY(!e.unauthorized());
        }
    }

    // Both rows answer to "m001": the first by its member number, the second by its user name. The
    // one inserted first wins, so the order of the two inserts matters, and a matching user name
    // gets no preference.
    void accountPrefersTheLowerId() {
        const auto store = openSqliteStore("test.chama").store;
        store->insert("users", LocalPasswords::user("X9", "Named X9", "member", "", QString("M001")));
        store->insert("users", LocalPasswords::user("M001", "Holds the name", "member", "", QString("M777")));
        QCOMPARE(LocalChamas::account(*store, "m001")->value("displayName"), QVariant("Named X9"));
    }

    void setPasswordReplacesTheHash() {
        const auto store = openSqliteStore("test.chama").store;
        ChamaSeeder::seedChama(*store, kSeed);
        // Read before the change, as the new salt can only be compared with a copy of the old one.
        const QString oldSalt = LocalChamas::account(*store, "M005")->value("passwordSalt").toString();
        LocalChamas::setPassword(*store, "m005", "New-pass-42");
        const Row user = *LocalChamas::account(*store, "M005");
        QVERIFY(user.value("passwordSalt").toString() != oldSalt);
        QCOMPARE(user.value("mustChangePassword"), QVariant(false));
        QCOMPARE(LocalChamas::authenticate(*store, "M005", "New-pass-42"), QString("M005"));
        // The account accepted the empty password until now; setting a password must end that.
        QVERIFY_THROWS_EXCEPTION(ApiException, LocalChamas::authenticate(*store, "M005", ""));
        // An unknown user name changes nothing.
        const QList<Row> before = store->rows("users");
        LocalChamas::setPassword(*store, "nobody", "x");
        // Comparing the whole table shows that no account was added for the unknown name and no
        // other hash was touched.
        QCOMPARE(store->rows("users"), before);
    }
};

// Supplies a main with a QCoreApplication but no GUI; the timer in SlowLoader needs its event
// loop. The .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalChamas)
#include "TestLocalChamas.moc"
