/*
 * Checks what the session providers hand out as a user signs in, signs out, or links a local group
 * to a server: the repository, the user and rights, and the stored core connection. Tests that
 * need a session build their own SessionFixture, call restored(), prepare fake server replies or
 * local passwords, and only then sign in and read the providers. Slots ending in _data supply the
 * rows for the slot of the same name. Parsing and writing a connection are tested without a
 * fixture.
 */
#include "support/DeepJson.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"

#include "data/groups/BuiltInChamas.h"
#include "data/offline/LocalChamaRepository.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataVersion.h"
#include "session/providers/RepositoryProvider.h"
#include "session/server/ApiChamaRepository.h"

#include <QTest>

using namespace vorimo;
using namespace vorimo::test;

class TestSessionProviders : public QObject {
    Q_OBJECT

private slots:
    // Restoring and signed out: a server repository without a token, and a user with no rights.
    void withoutASignIn() {
        SessionFixture f;
        // This has to be read before restored() is called. The repository check then runs on both
        // sides of that call, so a change of repository type on restoring would show.
        QVERIFY(f.state().isRestoring());
        // The cast gives null for any other repository type, so this tests the concrete class and
        // not just that a repository exists.
        QVERIFY(dynamic_cast<ApiChamaRepository*>(f.container->read(repositoryProvider).get()));
        QVERIFY(f.restored());
        QVERIFY(dynamic_cast<ApiChamaRepository*>(f.container->read(repositoryProvider).get()));
        QVERIFY(!f.container->read(meProvider));
        const Permissions none = f.container->read(permissionsProvider);
        QVERIFY(!none.canViewMembers());
        QVERIFY(!none.isAdministrator);
        QVERIFY(!f.container->read(isOfficerProvider));
        QVERIFY(!f.container->read(isLocalProvider));
        QVERIFY(!f.container->read(isDemoProvider));
        QVERIFY(!f.container->read(localStoreProvider));

        f.server.on("GET", "/v1/dashboard", FakeReply::success(Json::object()));
        QVERIFY(await(f.container->read(repositoryProvider)->dashboard()).ok());
        // The awaited dashboard() call puts a request on record, so at(0) has an entry to read.
        QVERIFY(!f.server.requestsTo("/v1/dashboard").at(0).hasHeader("Authorization"));
    }

    // The flags of each kind of sign-in.
    void flagsFollowTheSignIn_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("officer");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("demo");
        QTest::newRow("demo treasurer") << "Treasurer" << true << true << true;
        QTest::newRow("demo member") << "M005" << false << true << true;
        QTest::newRow("server officer") << "ann@acme.group" << true << false << false;
        // An @ in the login does not decide the kind of session: this row and the one above both
        // have one, yet this one ends local, and local without being demo.
        QTest::newRow("linked member") << "M005@umoja.chama" << false << true << false;
    }
    void flagsFollowTheSignIn() {
        QFETCH(QString, login);
        QFETCH(bool, officer);
        QFETCH(bool, local);
        QFETCH(bool, demo);
        SessionFixture f;
        QVERIFY(f.restored());
        acceptSignIns(f.server, login, officer, QStringLiteral("tok-f"));
        const QString password = login.contains('@') ? QStringLiteral("pw") : BuiltInChamas::demoPassword();
        QVERIFY(await(f.auth().signIn(login, password)).ok());

        QVERIFY(f.container->read(meProvider));
        QCOMPARE(f.container->read(isOfficerProvider), officer);
        QCOMPARE(f.container->read(isLocalProvider), local);
        QCOMPARE(f.container->read(isDemoProvider), demo);
        QCOMPARE(f.container->read(localStoreProvider) != nullptr, local);
        const auto repository = f.container->read(repositoryProvider);
        // Together with the next line this demands exactly one of the two repository types, chosen
        // by the local column.
        QCOMPARE(dynamic_cast<LocalChamaRepository*>(repository.get()) != nullptr, local);
        QCOMPARE(dynamic_cast<ApiChamaRepository*>(repository.get()) != nullptr, !local);
    }

    // The repository is rebuilt by a data-version bump, never by another setting: in a local
    // session, and in a server session, whose repository reads the settings' server address.
    void repositoryRebuildsOnABumpOnly_data() {
        QTest::addColumn<bool>("server");
        QTest::newRow("local session") << false;
        QTest::newRow("server session") << true;
    }
    void repositoryRebuildsOnABumpOnly() {
        QFETCH(bool, server);
        SessionFixture f;
        QVERIFY(f.restored());
        if (server) {
            QVERIFY(
                signInOnServer(f, meJson(QStringLiteral("ann@acme.group"), true), QStringLiteral("tok-s")));
            QVERIFY(dynamic_cast<ApiChamaRepository*>(f.container->read(repositoryProvider).get()));
        } else {
            QVERIFY(await(f.auth().signInDemo(false)).ok());
        }
        // Holding the returned subscription keeps a listener on the provider through the setting
        // changes and bumps below; the callback itself has nothing to do.
        auto kept = f.container->listen(repositoryProvider, [](const auto&, const auto&) {});
        // Keeping this pointer also keeps the first repository alive, so a rebuilt one cannot land
        // on the same address and pass for it.
        const auto first = f.container->read(repositoryProvider);
        QCOMPARE(f.container->read(dataVersionProvider), 0);

        QVERIFY(await(f.container->notifier(appSettingsProvider).setThemeMode(ThemeMode::Dark)).ok());
        QVERIFY(await(f.container->notifier(appSettingsProvider).setAutoSync(false)).ok());
        // Pointers are compared, so a rebuilt repository fails here even if it behaves the same.
        QCOMPARE(f.container->read(repositoryProvider), first);

        f.container->notifier(dataVersionProvider).bump();
        f.container->notifier(dataVersionProvider).bump();
        QCOMPARE(f.container->read(dataVersionProvider), 2);
        QVERIFY(f.container->read(repositoryProvider) != first);
    }

    void connectionFromStoredText_data() {
        QTest::addColumn<QString>("text"); // null: nothing stored
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("canImport");
        // A null QString, unlike an empty one, becomes nullopt in the test below.
        QTest::newRow("nothing") << QString() << false << false;
        QTest::newRow("not JSON") << "lumeko" << false << false;
        QTest::newRow("not an object") << R"(["a"])" << false << false;
        // Parsing or freeing lists this deep by plain recursion could exhaust the stack; the
        // expected result is simply no connection.
        QTest::newRow("a token a hundred thousand lists deep")
            << QString::fromStdString(R"({"serverUrl":"u","userName":"n","token":)" +
                                      test::nestedLists(100000) + "}")
            << false << false;
        // The number 7 is not converted to "7": a token of the wrong type rejects the whole
        // connection.
        QTest::newRow("token not a text")
            << R"({"serverUrl":"u","userName":"n","token":7})" << false << false;
        QTest::newRow("no user name") << R"({"serverUrl":"u","token":"t"})" << false << false;
        QTest::newRow("complete") << R"({"serverUrl":"u","userName":"n","token":"t","canImport":true})"
                                  << true << true;
        // Import needs a real JSON true. The text "true" counts as false but, unlike a wrong
        // token, leaves the connection valid.
        QTest::newRow("import as text")
            << R"({"serverUrl":"u","userName":"n","token":"t","canImport":"true"})" << true << false;
    }
    void connectionFromStoredText() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, canImport);
        const auto connection =
            CoreConnection::fromJson(text.isNull() ? std::nullopt : std::optional<QString>(text));
        QCOMPARE(connection.has_value(), valid);
        if (connection) {
            QCOMPARE(connection->canImport, canImport);
            // Writing a connection out and reading it back must give an equal one.
            QCOMPARE(CoreConnection::fromJson(connection->toText()), connection);
        }
    }

    void connectionKeepsItsKeyOrder() {
        const CoreConnection connection{"https://x/api", "M005@umoja.chama", "t", false};
        // The comparison is on exact text, so order and spacing both count, and a false canImport
        // is written out rather than dropped.
        QCOMPARE(connection.toText(),
                 QStringLiteral(R"({"serverUrl":"https://x/api","userName":"M005@umoja.chama","token":"t",)"
                                R"("canImport":false})"));
        // The key is a fixed prefix plus the group. With a changed prefix, connections already
        // stored would no longer be found.
        QCOMPARE(CoreConnectionController::key(kUmoja), QStringLiteral("lumeko_core_umoja.chama"));
    }

    void serverEmailOfALocalUser() {
        // A bare login gets the group appended; the next line shows that one with an @ stays as it
        // is, even when it names another group.
        QCOMPARE(serverEmail("M005", "demo.chama"), QStringLiteral("M005@demo.chama"));
        QCOMPARE(serverEmail("Admin@umoja.chama", "demo.chama"), QStringLiteral("Admin@umoja.chama"));
    }

    // A broken stored connection loads as none; a good one is loaded when its group opens.
    void connectionLoadsWithTheOpenGroup() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.setLocalPassword(kUmoja, "M005", "pw");
        const CoreConnection stored{f.server.baseUrl(), "M005@umoja.chama", "tok-c", true};
        QVERIFY(await(CoreConnectionController::save(f.secure, kUmoja, stored)).ok());
        // Written straight to the store, because save() takes a finished CoreConnection and so is
        // no way to store broken text.
        QVERIFY(await(f.secure->write(CoreConnectionController::key(kHarambee), "{broken")).ok());
        f.setLocalPassword(kHarambee, "M005", "pw");

        QVERIFY(await(f.auth().signInLocal(kUmoja, "M005", "pw")).ok());
        // The connection may arrive after signInLocal has finished, so the test waits for it.
        QVERIFY(waitUntil([&] { return f.connection() == stored; }));
        QVERIFY(await(f.auth().signOut()).ok());
        QVERIFY(!f.connection());

        QVERIFY(await(f.auth().signInLocal(kHarambee, "M005", "pw")).ok());
        // There is no value to wait for here. Settling first gives a pending load time to finish,
        // so an empty result does not just mean it was read too early.
        f.settle();
        QVERIFY(!f.connection());
    }

    void resumeNeedsALocalSignIn() {
        SessionFixture f;
        QVERIFY(f.restored());
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("ann@acme.group")), QStringLiteral("tok-s")));
        const auto outcome = await(f.container->notifier(coreConnectionProvider).resume("pw"));
        const auto* e = errorAs<ApiException>(outcome);
        // QVERIFY leaves the slot on failure, so the pointer is not used below when the outcome
        // holds another error.
        QVERIFY(e);
        QCOMPARE(e->message(), QStringLiteral("Sign in first."));
        QVERIFY(!e->statusCode());
        // The one login request is from signInOnServer; resume() gave up before sending its own,
        // which is also why the error has no status code.
        QCOMPARE(f.server.requestsTo("/v1/auth/login").size(), 1);
    }

    // Resuming signs the local user in on the server, adopts the password and publishes the link;
    // a refused password writes nothing.
    void resumeMakesANewConnection() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.setLocalPassword(kUmoja, "M005", "old-pw");
        QVERIFY(await(f.auth().signInLocal(kUmoja, "M005", "old-pw")).ok());

        // The refusal comes first, while no connection is stored and the old password still holds,
        // so anything it wrote would show in the next checks.
        f.server.on("POST", "/v1/auth/login", FakeReply::failure("Wrong login or password.", 401));
        QVERIFY(!await(f.container->notifier(coreConnectionProvider).resume("bad")).ok());
        QVERIFY(!f.stored(CoreConnectionController::key(kUmoja)));
        QVERIFY(f.localPasswordIs(kUmoja, "M005", "old-pw"));

        acceptSignIns(f.server, QStringLiteral("M005@umoja.chama"), true, QStringLiteral("tok-new"));
        QVERIFY(await(f.container->notifier(coreConnectionProvider).resume("server-pw")).ok());
        // last() skips the refused attempt, which is also on record. The local login "M005" must
        // go out as the full address.
        QCOMPARE(f.server.requestsTo("/v1/auth/login").last().json.value("email", ""),
                 std::string("M005@umoja.chama"));
        const CoreConnection expected{f.server.baseUrl(), "M005@umoja.chama", "tok-new", true};
        QCOMPARE(f.connection(), std::optional<CoreConnection>(expected));
        // The published connection and the stored text are checked separately, since either could
        // be updated without the other.
        QCOMPARE(CoreConnection::fromJson(f.stored(CoreConnectionController::key(kUmoja))),
                 std::optional<CoreConnection>(expected));
        QVERIFY(f.localPasswordIs(kUmoja, "M005", "server-pw"));
    }

    // A disconnect names its group: once another group is open, only the named one is forgotten.
    void disconnectForgetsOnlyTheNamedGroup() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.setLocalPassword(kHarambee, "M005", "pw");
        const CoreConnection harambee{f.server.baseUrl(), "M005@harambee.chama", "tok-h", false};
        QVERIFY(await(CoreConnectionController::save(f.secure, kHarambee, harambee)).ok());
        // The same connection is saved under the other group as well: what counts for disconnect()
        // is the key, not the user name inside.
        QVERIFY(await(CoreConnectionController::save(f.secure, kUmoja, harambee)).ok());
        QVERIFY(await(f.auth().signInLocal(kHarambee, "M005", "pw")).ok());
        QVERIFY(waitUntil([&] { return f.connection() == harambee; }));

        // Harambee is open here, so Umoja's stored entry must go while the published connection
        // stays.
        QVERIFY(await(f.container->notifier(coreConnectionProvider).disconnect(kUmoja)).ok());
        QVERIFY(!f.stored(CoreConnectionController::key(kUmoja)));
        QVERIFY(f.stored(CoreConnectionController::key(kHarambee)));
        QCOMPARE(f.connection(), std::optional<CoreConnection>(harambee));

        // Naming the open group clears both its stored entry and the published connection.
        QVERIFY(await(f.container->notifier(coreConnectionProvider).disconnect(kHarambee)).ok());
        QVERIFY(!f.stored(CoreConnectionController::key(kHarambee)));
        QVERIFY(!f.connection());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSessionProviders)
#include "TestSessionProviders.moc"
