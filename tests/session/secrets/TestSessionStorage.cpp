/*
 * Checks how SessionStorage turns a Session into the entries lumeko_user, lumeko_token and
 * lumeko_local_tenant and back. A session with a tenant is local and is stored without its token;
 * one without a tenant is stored as user and token. Writing removes the old entries first, and a
 * failure there reaches the caller, while a failing read clears the entries and gives no session.
 * The tests look at the entries in the store itself, so that the stored form is checked apart from
 * what read() makes of it.
 */
#include "session/secrets/FailingSecureStore.h"
#include "session/secrets/MemorySecureStore.h"
#include "session/secrets/SecureStoreProvider.h"
#include "session/secrets/SessionStorage.h"

#include "support/AwaitTask.h"

#include <QTest>

using namespace vorimo;

namespace {

using Entries = std::map<QString, QString>;

// A QVERIFY would not compile here, as it leaves the function with a bare return, so a failed read
// ends the process. "No session" is not a failure: it comes back as an empty optional.
std::optional<Session> readBack(SessionStorage& storage) {
    auto outcome = test::await(storage.read());
    if (!outcome.ok())
        qFatal("read failed");
    return *outcome.value;
}

} // namespace

// The alias is needed: written out, the comma in std::map<QString, QString> would split the
// macro's argument in two.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(std::optional<Session>)

class TestSessionStorage : public QObject {
    Q_OBJECT

private slots:
    void aLocalSessionStoresNoToken() {
        auto store = std::make_shared<MemorySecureStore>();
        SessionStorage storage(store);
        // The tenant makes the session local, so the token "ignored" is dropped and comes back as
        // "".
        QVERIFY(test::await(storage.write(Session{"ignored", "M005", "kilimo.chama"})).ok());
        QCOMPARE(store->entries(),
                 (Entries{{"lumeko_user", "M005"}, {"lumeko_local_tenant", "kilimo.chama"}}));
        QCOMPARE(readBack(storage), std::optional<Session>(Session{"", "M005", "kilimo.chama"}));

        // A server session afterwards removes the tenant.
        QVERIFY(test::await(storage.write(Session{"tok", "m005@kilimo.chama", std::nullopt})).ok());
        // A tenant left behind would win over the new token on the next read and turn this server
        // session into a local one.
        QCOMPARE(store->entries(), (Entries{{"lumeko_user", "m005@kilimo.chama"}, {"lumeko_token", "tok"}}));
        QCOMPARE(readBack(storage),
                 std::optional<Session>(Session{"tok", "m005@kilimo.chama", std::nullopt}));

        QVERIFY(test::await(storage.clear()).ok());
        QVERIFY(store->entries().empty());
        QCOMPARE(readBack(storage), std::nullopt);
    }

    void readsWhatIsStored_data() {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<std::optional<Session>>("session");
        QTest::newRow("nothing") << Entries{} << std::optional<Session>();
        QTest::newRow("local") << Entries{{"lumeko_user", "M005"}, {"lumeko_local_tenant", "demo.chama"}}
                               << std::optional<Session>(Session{"", "M005", "demo.chama"});
        // Tenant and user together settle it before the token counts, so "t" does not appear in
        // the session.
        QTest::newRow("local wins over a token")
            << Entries{{"lumeko_user", "M005"}, {"lumeko_local_tenant", "demo.chama"}, {"lumeko_token", "t"}}
            << std::optional<Session>(Session{"", "M005", "demo.chama"});
        // A tenant without a user makes no local session. It is passed over, and the token
        // decides, with "" for the user.
        QTest::newRow("tenant without user, with token")
            << Entries{{"lumeko_local_tenant", "demo.chama"}, {"lumeko_token", "t"}}
            << std::optional<Session>(Session{"t", "", std::nullopt});
        QTest::newRow("tenant without user, no token")
            << Entries{{"lumeko_local_tenant", "demo.chama"}} << std::optional<Session>();
        // An empty token counts as none, and a user alone is no session.
        QTest::newRow("empty token") << Entries{{"lumeko_user", "a@b"}, {"lumeko_token", ""}}
                                     << std::optional<Session>();
        QTest::newRow("token without user")
            << Entries{{"lumeko_token", "t"}} << std::optional<Session>(Session{"t", "", std::nullopt});
    }
    void readsWhatIsStored() {
        QFETCH(Entries, stored);
        QFETCH(std::optional<Session>, session);
        auto store = std::make_shared<MemorySecureStore>();
        // Written straight into the store, since storage.write() would not leave combinations such
        // as a tenant next to a token.
        for (const auto& [key, value] : stored)
            QVERIFY(test::await(store->write(key, value)).ok());
        SessionStorage storage(store);
        QCOMPARE(readBack(storage), session);
    }

    void aStoreThatFailsOnReadGivesNoSessionAfterClearing_data() {
        QTest::addColumn<QString>("failingKey");
        QTest::newRow("user") << "lumeko_user";
        QTest::newRow("tenant") << "lumeko_local_tenant";
        QTest::newRow("token") << "lumeko_token";
    }
    void aStoreThatFailsOnReadGivesNoSessionAfterClearing() {
        QFETCH(QString, failingKey);
        auto store =
            std::make_shared<FailingSecureStore>(FailingSecureStore::Read, QSet<QString>{failingKey});
        // Going through inner() avoids the scripted failures and leaves these writes out of
        // calls().
        QVERIFY(test::await(store->inner().write("lumeko_token", "t")).ok());
        QVERIFY(test::await(store->inner().write("lumeko_user", "a@b")).ok());
        SessionStorage storage(store);
        // The failure does not surface: readBack() would have stopped the run on an error.
        QCOMPARE(readBack(storage), std::nullopt);
        QVERIFY(store->inner().entries().empty());
        // Compares the last three calls, which leaves open how many reads came before the
        // clearing.
        QCOMPARE(store->calls().mid(store->calls().size() - 3),
                 (QStringList{"remove lumeko_token", "remove lumeko_user", "remove lumeko_local_tenant"}));
    }

    void clearingGoesOnPastAKeyThatFails() {
        // The token is removed first, so its failure comes before the other two removals and shows
        // whether they still run. clear() itself reports success.
        auto store =
            std::make_shared<FailingSecureStore>(FailingSecureStore::Remove, QSet<QString>{"lumeko_token"});
        QVERIFY(test::await(store->inner().write("lumeko_user", "M005")).ok());
        QVERIFY(test::await(store->inner().write("lumeko_local_tenant", "demo.chama")).ok());
        SessionStorage storage(store);
        QVERIFY(test::await(storage.clear()).ok());
        QCOMPARE(store->calls(),
                 (QStringList{"remove lumeko_token", "remove lumeko_user", "remove lumeko_local_tenant"}));
        // Empty although one removal failed, because no token was stored in the first place.
        QVERIFY(store->inner().entries().empty());
    }

    void aFailedWriteReachesTheCallerAfterTheOldSessionIsGone_data() {
        QTest::addColumn<QString>("failingKey");
        QTest::addColumn<Entries>("left");
        // The user is written before the token. If the user fails, nothing is left; if the token
        // fails, the new user a@b is already there. The old M005 and its tenant are gone in both
        // rows.
        QTest::newRow("user") << "lumeko_user" << Entries{};
        QTest::newRow("token") << "lumeko_token" << Entries{{"lumeko_user", "a@b"}};
    }
    void aFailedWriteReachesTheCallerAfterTheOldSessionIsGone() {
        QFETCH(QString, failingKey);
        QFETCH(Entries, left);
        auto store =
            std::make_shared<FailingSecureStore>(FailingSecureStore::Write, QSet<QString>{failingKey});
        QVERIFY(test::await(store->inner().write("lumeko_user", "M005")).ok());
        QVERIFY(test::await(store->inner().write("lumeko_local_tenant", "demo.chama")).ok());
        SessionStorage storage(store);
        const auto outcome = test::await(storage.write(Session{"tok", "a@b", std::nullopt}));
        QVERIFY(test::errorAs<SecureStoreError>(outcome));
        QCOMPARE(store->inner().entries(), left);
    }

    void theProviderUsesTheSecureStoreOfTheContainer() {
        auto store = std::make_shared<MemorySecureStore>();
        ProviderContainer container({secureStoreProvider.overrideWithValue(store)});
        auto storage = container.read(sessionStorageProvider);
        // Compares the object, not its content: a second storage over the same store would fail
        // here.
        QCOMPARE(container.read(sessionStorageProvider), storage); // one for the run
        QVERIFY(test::await(storage->write(Session{"t", "a@b", std::nullopt})).ok());
        QCOMPARE(store->entries().at("lumeko_token"), QStringLiteral("t"));
    }
};

QTEST_GUILESS_MAIN(TestSessionStorage)
#include "TestSessionStorage.moc"
