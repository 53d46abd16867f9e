/*
 * Drives the sign-in controller from start-up to sign-out against a fake server and a replaceable
 * secure store. Each test builds a SessionFixture, waits until the stored session has been
 * restored, then signs in and compares four places: the state, the stored session, the settings
 * and the server's request log. A session is either local, with a group store and no token, or a
 * server session, with a token and no store. A linked group is local too, but keeps the server's
 * token in a separate core connection, which is loaded asynchronously and therefore waited for.
 */
#include "session/settings/QSettingsPreferenceStore.h"
#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"

#include "data/errors/ApiException.h"
#include "data/groups/BuiltInChamas.h"
#include "session/providers/RepositoryProvider.h"
#include "session/secrets/FailingSecureStore.h"
#include "session/sync/SyncGate.h"
#include "session/sync/SyncService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The tests use it both as the password typed and as the one set on the device, so a local sign-in
// succeeds only where the two are meant to match.
const QString kSecret = QStringLiteral("Secret-1");

// How the fake server answers a sign-in.
enum class ServerAnswer { Drop, Status500, Status503, Status401, Status422, Accept };

// The login matters only for Accept, whose reply describes the user; callers that expect another
// answer may pass an empty one. Drop ends the connection without any HTTP status, and Status503
// carries an HTML page instead of the JSON that the other failures have.
FakeReply replyFor(ServerAnswer answer, const QString& login) {
    switch (answer) {
    case ServerAnswer::Drop:
        return FakeReply::closeConnection();
    case ServerAnswer::Status500:
        return FakeReply::failure(QStringLiteral("Database down."), 500);
    case ServerAnswer::Status503:
        return FakeReply::html("<h1>Service Unavailable</h1>", 503);
    case ServerAnswer::Status401:
        return FakeReply::failure(QStringLiteral("Wrong login or password."), 401);
    case ServerAnswer::Status422:
        return FakeReply::failure(QStringLiteral("Your account is suspended."), 422);
    case ServerAnswer::Accept:
        return loginReply(QStringLiteral("tok-1"), login);
    }
    // The switch has no default, so a compiler can warn when a new answer lacks a case; this line
    // is reached only by a value outside the enum.
    return FakeReply::empty(500);
}

// Turns a failure into text that can be compared or printed. No error gives a null string, and an
// exception of another type gives a fixed marker, so a wrong exception type shows up as a wrong
// message instead of escaping from the test.
QString messageOf(const std::exception_ptr& error) {
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("(not an ApiException)");
    }
}

} // namespace

// Qt Test runs all rows on one object of this class, so nothing is kept in members: every test
// function builds its own fixture, and a row cannot see the sessions or settings of the one
// before.
class TestAuthController : public QObject {
    Q_OBJECT

private slots:
    // A bare login signs in on the device's current group, and nothing about the server is asked.
    void bareLoginSignsInLocallyOnTheCurrentGroup() {
        SessionFixture f;
        QVERIFY(f.restored());
        // The blanks around the login are dropped before it is used: "  M005 " appears below as
        // M005 in both the session and the last user name.
        const auto outcome = await(f.auth().signIn(QStringLiteral("  M005 "), BuiltInChamas::demoPassword()));
        QVERIFY2(outcome.ok(), qPrintable(messageOf(outcome.error)));

        const SignedIn* in = f.signedIn();
        QVERIFY(in);
        QVERIFY(in->store);
        QCOMPARE(in->store->tenant(), BuiltInChamas::kDemoTenant);
        // The empty token together with localTenant is what makes this a local session.
        QCOMPARE(in->session.token, QString());
        QCOMPARE(in->session.user, QStringLiteral("M005"));
        QCOMPARE(in->session.localTenant, std::optional<QString>(BuiltInChamas::kDemoTenant));
        // The session keeps the bare login, while the user description carries the full one with
        // the group's suffix.
        QCOMPARE(in->me.userName, QStringLiteral("M005@demo.chama"));

        QCOMPARE(f.storedSession(), std::optional<Session>(in->session));
        QVERIFY(!f.stored(QStringLiteral("lumeko_token")));
        QCOMPARE(f.settings().lastUserName, std::optional<QString>(QStringLiteral("M005")));
        // The demo group is never remembered: the current group and the known groups stay.
        QCOMPARE(f.settings().localTenant, BuiltInChamas::kDemoTenant);
        QVERIFY(f.settings().knownChamas.isEmpty());
        QVERIFY(f.server.requests().isEmpty());
    }

    // A local sign-in on another group remembers it, so the next bare login goes there.
    void localSignInRemembersTheGroupForBareLogins() {
        SessionFixture f;
        QVERIFY(f.restored());
        // Gives M002 a known password in this group, so that the sign-ins below can succeed there.
        f.setLocalPassword(kUmoja, QStringLiteral("M002"), kSecret);
        // The suffix wins over the tenant passed as first argument, and its case does not matter:
        // the call names the demo group, yet the store opened is that of kUmoja.
        QVERIFY(await(f.auth().signInLocal(BuiltInChamas::kDemoTenant, QStringLiteral("m002@Umoja.Chama"),
                                           kSecret))
                    .ok());
        QCOMPARE(f.signedIn()->store->tenant(), kUmoja);
        QCOMPARE(f.settings().localTenant, kUmoja);
        QCOMPARE(f.settings().knownChamas, QStringList{kUmoja});
        // The last user name is remembered as it was typed, capitals included, and not in the
        // spelling of the account.
        QCOMPARE(f.settings().lastUserName, std::optional<QString>(QStringLiteral("m002@Umoja.Chama")));

        QVERIFY(await(f.auth().signOut()).ok());
        // This login has no suffix, so it can reach the same store only through the group
        // remembered in the settings.
        QVERIFY(await(f.auth().signIn(QStringLiteral("M002"), kSecret)).ok());
        QCOMPARE(f.signedIn()->store->tenant(), kUmoja);
    }

    // A refused local sign-in changes nothing: no state, no session, no settings.
    void refusedLocalSignInChangesNothing_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // A wrong password and an unknown login give the same sentence, so the answer does not
        // reveal which logins exist.
        QTest::newRow("wrong password") << "M005"
                                        << "nope"
                                        << "Incorrect user name or password.";
        QTest::newRow("unknown login")
            << "M999" << BuiltInChamas::demoPassword() << "Incorrect user name or password.";
        // A suffix that names no registered group and is not the current group's.
        QTest::newRow("foreign suffix")
            << "M005@elsewhere" << BuiltInChamas::demoPassword() << "Incorrect user name or password.";
    }
    void refusedLocalSignInChangesNothing() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, message);
        SessionFixture f;
        QVERIFY(f.restored());
        // Taken after the restore has finished; an earlier copy would hold the restoring state and
        // differ for that reason alone.
        const AuthState before = f.state();
        const auto outcome = await(f.auth().signInLocal(BuiltInChamas::kDemoTenant, login, password));
        QVERIFY(!outcome.ok());
        const auto* e = errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), message);
        QCOMPARE(e->statusCode(), std::optional<int>(401));
        // The status is 401, yet unauthorized() is false. A refused password must not look like a
        // server rejecting the token of a running session, which is what ends a session further
        // below.
        QVERIFY(!e->unauthorized());
        QVERIFY(f.state() == before);
        QVERIFY(!f.storedSession());
        QVERIFY(!f.settings().lastUserName);
    }

    void demoSignInUsesTheDemoAccounts_data() {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("user");
        QTest::newRow("member") << true << "M005";
        // The treasurer's session keeps the full login, unlike the member's bare M005, so code
        // that reads session.user has to cope with both forms.
        QTest::newRow("treasurer") << false << "Treasurer@demo.chama";
    }
    void demoSignInUsesTheDemoAccounts() {
        QFETCH(bool, member);
        QFETCH(QString, user);
        SessionFixture f;
        QVERIFY(f.restored());
        QVERIFY(await(f.auth().signInDemo(member)).ok());
        QCOMPARE(f.signedIn()->session.user, user);
        QCOMPARE(f.signedIn()->session.localTenant, std::optional<QString>(BuiltInChamas::kDemoTenant));
    }

    // A keychain that will not keep the session (a dismissed prompt, a locked keychain) ends the
    // sign-in with a sentence the person can act on, and nobody is signed in.
    void keychainThatRefusesSaysSo_data() {
        QTest::addColumn<bool>("server");
        QTest::newRow("demo group") << false;
        QTest::newRow("server group") << true;
    }
    void keychainThatRefusesSaysSo() {
        QFETCH(bool, server);
        // The store is replaced when the fixture is built, before anything reads it. It is told to
        // fail on Write, and the restore at start-up must still complete with it.
        SessionFixture f({secureStoreProvider.overrideWithValue(
            std::shared_ptr<SecureStore>(std::make_shared<FailingSecureStore>(FailingSecureStore::Write)))});
        QVERIFY(f.restored());
        // Lets the server row get as far as storing its session, so that the keychain is the only
        // thing that can fail. The demo row does not need the reply.
        f.server.on("POST", "/v1/auth/login", replyFor(ServerAnswer::Accept, "asha@umoja"));
        // Has to be registered before the sign-in that logs the warning. Qt Test also fails the
        // test when the expected message never arrives, so this line checks the warning as well as
        // silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The session could not be kept"));
        const auto outcome = server ? await(f.auth().signIn(QStringLiteral("asha@umoja"), kSecret))
                                    : await(f.auth().signInDemo(false));
        QCOMPARE(messageOf(outcome.error),
                 QStringLiteral("This computer's keychain did not keep your sign-in. Allow Vorimo to use "
                                "the keychain, or unlock it, then sign in again."));
        // The credentials were accepted in both rows, so this shows that a session that cannot be
        // stored is not kept in memory either.
        QVERIFY(!f.signedIn());
    }

    // A login of a group the device does not keep goes to the server and stays a server session.
    void serverSignInStoresAServerSession() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-7", "jane@acme.group"));
        QVERIFY(await(f.auth().signIn(QStringLiteral(" Jane@Acme.Group "), kSecret)).ok());

        const SignedIn* in = f.signedIn();
        QVERIFY(in);
        // No store means that this is a server session; the group's data is not kept on the
        // device.
        QVERIFY(!in->store);
        // The user comes from the server's reply, in lower case, and not from the text typed.
        QCOMPARE(in->session,
                 (Session{QStringLiteral("tok-7"), QStringLiteral("jane@acme.group"), std::nullopt}));
        QCOMPARE(f.storedSession(), std::optional<Session>(in->session));
        // The typed login is trimmed but keeps its capitals, here in the settings and below in the
        // request sent to the server.
        QCOMPARE(f.settings().lastUserName, std::optional<QString>(QStringLiteral("Jane@Acme.Group")));
        QVERIFY(f.settings().knownChamas.isEmpty());

        const auto seen = f.server.requestsTo("/v1/auth/login");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).json.value("email", ""), std::string("Jane@Acme.Group"));
    }

    // The device's copy is used only when the server could not answer (no answer, 500 or more),
    // and only for a registered group other than the demo group.
    void fallbackToTheDevice_data() {
        // Each row pairs a login with a server answer. The column "local" says whether the device
        // may take over; if not, the message is the one the person sees.
        QTest::addColumn<QString>("login");
        QTest::addColumn<ServerAnswer>("answer");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("message"); // of the failure, when neither signs in

        const QString network = ApiException::kConnectionMessage;
        QTest::newRow("no answer") << "M005@umoja.chama" << ServerAnswer::Drop << true << QString();
        QTest::newRow("500") << "M005@umoja.chama" << ServerAnswer::Status500 << true << QString();
        // The suffix differs in case only and must still find the registered group. The page is
        // not JSON, so the status alone has to decide.
        QTest::newRow("503 page") << "m005@UMOJA.chama" << ServerAnswer::Status503 << true << QString();
        // Here the server did answer, so its refusal stands even though the device knows the same
        // login and password.
        QTest::newRow("401") << "M005@umoja.chama" << ServerAnswer::Status401 << false
                             << "Wrong login or password.";
        QTest::newRow("422") << "M005@umoja.chama" << ServerAnswer::Status422 << false
                             << "Your account is suspended.";
        // The demo group exists on the device but is excluded from the fallback, so the connection
        // failure is reported.
        QTest::newRow("demo group, no answer") << "M005@demo.chama" << ServerAnswer::Drop << false << network;
        QTest::newRow("unregistered group, no answer")
            << "M005@nowhere.chama" << ServerAnswer::Drop << false << network;
        QTest::newRow("unregistered group, 500")
            << "M005@nowhere.chama" << ServerAnswer::Status500 << false
            << "The server ran into a problem (500). Please try again shortly.";
    }
    void fallbackToTheDevice() {
        QFETCH(QString, login);
        QFETCH(ServerAnswer, answer);
        QFETCH(bool, local);
        QFETCH(QString, message);
        SessionFixture f;
        QVERIFY(f.restored());
        // The device would accept this login and password in every row that names the group. A
        // refusal there can therefore come only from the rule about the server's answer, not from
        // a wrong local password.
        f.setLocalPassword(kUmoja, QStringLiteral("M005"), kSecret);
        f.server.on("POST", "/v1/auth/login", replyFor(answer, login));

        const auto outcome = await(f.auth().signIn(login, kSecret));
        QVERIFY(!f.server.requestsTo("/v1/auth/login").isEmpty()); // a dropped post may be sent again
        if (local) {
            QVERIFY2(outcome.ok(), qPrintable(messageOf(outcome.error)));
            QCOMPARE(f.signedIn()->store->tenant(), kUmoja);
            QCOMPARE(f.signedIn()->session.user, QStringLiteral("M005"));
            // Without an answer from the server there is no token, so a fallback sign-in must not
            // leave a core connection behind.
            QVERIFY(!f.stored(CoreConnectionController::key(kUmoja)));
        } else {
            QVERIFY(!outcome.ok());
            QCOMPARE(messageOf(outcome.error), message);
            // A failed sign-in must end in the plain signed-out state, with no half-finished
            // session in memory or in the store.
            QVERIFY(f.state().signedOut());
            QVERIFY(!f.storedSession());
        }
    }

    // A typed server sign-in to a group kept on the device continues on the device: the server's
    // password becomes the local one and a core connection is saved before the state changes.
    void linkingSignIn() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-link", "M005@umoja.chama", true));
        bool savedFirst = false;
        // The listener looks into the secure store at the very moment the signed-in state is
        // announced. Checking only after the sign-in had returned could not tell whether the
        // connection was saved before or after that announcement, and listeners that load it would
        // find nothing if it came later.
        auto watch =
            f.container->listen(authControllerProvider, [&](const AuthState&, const AuthState& next) {
                if (next.signedIn())
                    savedFirst = f.stored(CoreConnectionController::key(kUmoja)).has_value();
            });

        QVERIFY(await(f.auth().signIn(QStringLiteral("M005@Umoja.Chama"), kSecret)).ok());
        const SignedIn* in = f.signedIn();
        QVERIFY(in && in->store);
        QCOMPARE(in->store->tenant(), kUmoja);
        // The session is a local one with an empty token. The server's token goes into the core
        // connection only, so the store must not hold it under the key of server sessions as well.
        QCOMPARE(in->session, (Session{QString(), QStringLiteral("M005"), kUmoja}));
        QVERIFY(!f.stored(QStringLiteral("lumeko_token")));
        // No local password was set up in this test, so a match proves that the sign-in itself
        // copied the typed one to the device.
        QVERIFY(f.localPasswordIs(kUmoja, QStringLiteral("M005"), kSecret));
        QCOMPARE(f.settings().localTenant, kUmoja);
        QCOMPARE(f.settings().knownChamas, QStringList{kUmoja});

        // The address is stored with the token, because later requests must go to the server that
        // issued it, whatever the settings say by then.
        const CoreConnection expected{f.server.baseUrl(), QStringLiteral("M005@umoja.chama"),
                                      QStringLiteral("tok-link"), true};
        QCOMPARE(CoreConnection::fromJson(f.stored(CoreConnectionController::key(kUmoja))),
                 std::optional<CoreConnection>(expected));
        // The stored copy is there at once, but the loaded connection follows asynchronously, so
        // it needs a wait.
        QVERIFY(waitUntil([&] { return f.connection() == expected; }));
        QVERIFY(savedFirst);
    }

    // Every other server sign-in stays a server session.
    void signInsThatAreNotLinked_data() {
        // Each row breaks one condition for linking. The first uses the login that links in the
        // test above and differs from it by the operator flag.
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("platformAdmin");
        QTest::addColumn<bool>("withPassword");
        QTest::newRow("platform operator") << "M005@umoja.chama" << true << true;
        // The group is kept on the device but has no account "zed", so there is nobody to continue
        // as.
        QTest::newRow("no such login on the device") << "zed@umoja.chama" << false << true;
        // Without a typed password there is nothing that could become the local one.
        QTest::newRow("no password (Google)") << "M005@umoja.chama" << false << false;
        QTest::newRow("demo group") << "M005@demo.chama" << false << true;
    }
    void signInsThatAreNotLinked() {
        QFETCH(QString, login);
        QFETCH(bool, platformAdmin);
        QFETCH(bool, withPassword);
        SessionFixture f;
        QVERIFY(f.restored());
        const Me me = Me::fromJson(meJson(login, false, platformAdmin));
        const std::optional<QString> password = withPassword ? std::optional<QString>(kSecret) : std::nullopt;
        // Called directly rather than through signIn, which always has a password; this is the way
        // to test a sign-in that comes without one.
        QVERIFY(await(f.auth().completeServerSignIn(me, QStringLiteral("tok-s"), login, password)).ok());
        const SignedIn* in = f.signedIn();
        QVERIFY(in);
        QVERIFY(!in->store);
        QCOMPARE(in->session.token, QStringLiteral("tok-s"));
        QVERIFY(!f.stored(CoreConnectionController::key(kUmoja)));
        // The group must stay untouched: no connection is saved, and M005 has not been given the
        // password used here.
        QVERIFY(!f.localPasswordIs(kUmoja, QStringLiteral("M005"), kSecret));
    }

    // Each kind of stored session at start.
    void restore_data() {
        // The columns describe what is stored, how the server answers, and what must be left.
        // "keptStored" is separate from "signedIn" because a session can be unusable now and still
        // be worth keeping.
        QTest::addColumn<int>("kind"); // 0 none, 1 server, 2 local
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("user");
        QTest::addColumn<ServerAnswer>("answer"); // of "/v1/auth/me"
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keptStored");

        QTest::newRow("nothing stored") << 0 << ""
                                        << "" << ServerAnswer::Accept << false << QString() << false;
        QTest::newRow("server, accepted") << 1 << ""
                                          << "jane" << ServerAnswer::Accept << true << QString() << true;
        // A 401 says that the token is no longer valid, so the stored session is deleted.
        QTest::newRow("server, expired")
            << 1 << ""
            << "jane" << ServerAnswer::Status401 << false << AuthController::kSessionExpired << false;
        // No answer says nothing about the token. The person is signed out with a message, but the
        // session stays stored so that a later start can try it again; the row with status 500
        // follows the same rule.
        QTest::newRow("server, offline")
            << 1 << ""
            << "jane" << ServerAnswer::Drop << false << ApiException::kConnectionMessage << true;
        QTest::newRow("server, failing")
            << 1 << ""
            << "jane" << ServerAnswer::Status500 << false
            << "The server ran into a problem (500). Please try again shortly." << true;
        // The server drops the connection here, and the local session has to come back regardless.
        QTest::newRow("local") << 2 << "demo.chama"
                               << "M005" << ServerAnswer::Drop << true << QString() << true;
        // A stored session whose group is gone can never be opened again, so it is removed and the
        // message names the group.
        QTest::newRow("local, group no longer registered")
            << 2 << "gone.chama"
            << "M005" << ServerAnswer::Drop << false
            << "There is no chama \"gone.chama\" on this device. Sign in with the email your chama gave you, "
               "e.g. M005@umoja.chama."
            << false;
        // The "*" stands for any message that is not empty; the exact wording is left open.
        QTest::newRow("local, login gone") << 2 << "demo.chama"
                                           << "M404" << ServerAnswer::Drop << false << "*" << false;
    }
    void restore() {
        QFETCH(int, kind);
        QFETCH(QString, tenant);
        QFETCH(QString, user);
        QFETCH(ServerAnswer, answer);
        QFETCH(bool, signedIn);
        QFETCH(QString, message);
        QFETCH(bool, keptStored);
        SessionFixture f;
        std::optional<Session> session;
        // The two kinds differ in their fields: a server session has a token and no tenant, a
        // local one has a tenant and an empty token.
        if (kind == 1)
            session = Session{QStringLiteral("tok-old"), user, std::nullopt};
        else if (kind == 2)
            session = Session{QString(), user, tenant};
        // The session and the server's reply must both be in place before restored() is awaited,
        // or the restore would find nothing.
        if (session)
            f.storeSession(*session);
        // Accept needs its own reply, because replyFor would give the body of a login, whereas
        // this path returns just the user description.
        const FakeReply me =
            answer == ServerAnswer::Accept ? FakeReply::success(meJson(user)) : replyFor(answer, user);
        f.server.on("GET", "/v1/auth/me", me);

        QVERIFY(f.state().isRestoring());
        QVERIFY(f.restored());
        if (signedIn) {
            const SignedIn* in = f.signedIn();
            QVERIFY(in);
            QCOMPARE(in->session, *session);
            QCOMPARE(in->store != nullptr, kind == 2);
        } else {
            QVERIFY(f.state().signedOut());
            const std::optional<QString> shown = f.signedOutMessage();
            // A null QString means that no message may be shown. That differs from an empty one,
            // which would be compared as text in the last branch.
            if (message.isNull())
                QVERIFY(!shown);
            else if (message == "*")
                QVERIFY(shown && !shown->isEmpty());
            else
                QCOMPARE(shown.value_or("(none)"), message);
        }
        QCOMPARE(f.storedSession().has_value(), keptStored);
        if (kind == 1) {
            const auto asked = f.server.requestsTo("/v1/auth/me");
            QVERIFY(!asked.isEmpty());
            // The restore has to ask with the stored token itself; without this check, a request
            // lacking the header would pass, because the fake server answers by path.
            QCOMPARE(asked.at(0).header("Authorization"), QByteArray("Bearer tok-old"));
        }
        // Restoring writes no settings.
        QVERIFY(!f.settings().lastUserName);
        QVERIFY(f.settings().knownChamas.isEmpty());
    }

    void signOutOfAServerSession() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-out", "jane@acme.group"));
        f.server.on("POST", "/v1/auth/logout", FakeReply::success());
        QVERIFY(await(f.auth().signIn(QStringLiteral("jane@acme.group"), kSecret)).ok());

        QVERIFY(await(f.auth().signOut()).ok());
        QVERIFY(f.state().signedOut());
        // Leaving by choice shows no message, unlike a session that has expired.
        QVERIFY(!f.signedOutMessage());
        QVERIFY(!f.storedSession());
        const auto logouts = f.server.requestsTo("/v1/auth/logout");
        QCOMPARE(logouts.size(), 1);
        // The token has to be taken before the session is cleared, or the logout request could not
        // carry it.
        QCOMPARE(logouts.at(0).header("Authorization"), QByteArray("Bearer tok-out"));
    }

    // Signing out of a linked group logs its connection's session out and forgets the connection;
    // a server that does not answer the logout does not stop the sign-out.
    void signOutOfALinkedGroup_data() {
        QTest::addColumn<bool>("serverAnswers");
        QTest::newRow("server answers") << true;
        QTest::newRow("server gone") << false;
    }
    void signOutOfALinkedGroup() {
        QFETCH(bool, serverAnswers);
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-core", "M005@umoja.chama"));
        f.server.on("POST", "/v1/auth/logout",
                    serverAnswers ? FakeReply::success() : FakeReply::closeConnection());
        QVERIFY(await(f.auth().signIn(QStringLiteral("M005@umoja.chama"), kSecret)).ok());
        // Signing out uses the loaded connection to reach the server. Without this wait the
        // sign-out could run before the connection is there and send no logout at all.
        QVERIFY(waitUntil([&] { return f.connection().has_value(); }));

        QVERIFY(await(f.auth().signOut()).ok());
        QVERIFY(f.state().signedOut());
        QVERIFY(!f.storedSession());
        // The connection must be gone from the store as well as from memory, also in the row where
        // the logout got no answer; otherwise the next sign-in to the group would load it again.
        QVERIFY(!f.stored(CoreConnectionController::key(kUmoja)));
        QVERIFY(!f.connection());
        const auto logouts = f.server.requestsTo("/v1/auth/logout");
        QVERIFY(!logouts.isEmpty()); // a dropped post may be sent again
        // The session's own token is empty for a linked group, so the header must come from the
        // connection.
        QCOMPARE(logouts.at(0).header("Authorization"), QByteArray("Bearer tok-core"));
    }

    // The preference file keeps settings only: after a server sign-in, and after a linking one,
    // the token and the password are in the secure store and nowhere in that file.
    void preferenceFileHoldsNoTokenOrPassword_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("linking");
        QTest::newRow("server sign-in") << "ann@acme.group" << false;
        QTest::newRow("linking sign-in") << "M005@umoja.chama" << true;
    }
    void preferenceFileHoldsNoTokenOrPassword() {
        QFETCH(QString, login);
        QFETCH(bool, linking);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        // Replaces the fixture's preferences with a store that writes a real file, since only the
        // bytes on disk can show what was saved.
        SessionFixture f({preferencesProvider.overrideWithValue(
            std::shared_ptr<PreferenceStore>(std::make_shared<QSettingsPreferenceStore>(path)))});
        QVERIFY(f.restored());
        // Both values are unusual enough that finding one in the file could not be a coincidence.
        const QString token = QStringLiteral("tok-9f3a7c");
        const QString password = QStringLiteral("Pw-77-kept-apart");
        f.server.on("POST", "/v1/auth/login", loginReply(token, login));
        QVERIFY(await(f.auth().signIn(login, password)).ok());
        QVERIFY(f.signedIn());
        QCOMPARE(f.signedIn()->store != nullptr, linking);
        // Shows first that the token really was kept, and where: in the connection for a linked
        // group, under its own key for a server session. Its absence from the file means something
        // only after that.
        if (linking) {
            QVERIFY(waitUntil([&] { return f.connection().has_value(); }));
            QCOMPARE(f.connection()->token, token);
        } else {
            QCOMPARE(f.stored(QStringLiteral("lumeko_token")), std::optional<QString>(token));
        }

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("last_user_name")); // the settings were written here
        QVERIFY(!text.contains(token.toUtf8()));
        QVERIFY(!text.contains(password.toUtf8()));
    }

    // A linked group's token goes back only to the server its connection was made against, never
    // to the address the settings hold now.
    void signOutSendsTheConnectionsTokenToItsOwnServer() {
        // Two servers run here. f.server has the address from the settings and "own" is the one
        // the connection was made with; both would accept a logout, so only the request logs tell
        // which was asked.
        SessionFixture f;
        FakeApiServer own;
        own.on("POST", "/v1/auth/logout", FakeReply::success());
        f.server.on("POST", "/v1/auth/logout", FakeReply::success());
        QVERIFY(f.restored());
        f.setLocalPassword(kUmoja, QStringLiteral("M005"), kSecret);
        const CoreConnection connection{own.baseUrl(), QStringLiteral("M005@umoja.chama"),
                                        QStringLiteral("tok-own"), false};
        // Saved before the sign-in, so that signing in to the group finds the connection in the
        // store and loads it.
        QVERIFY(await(CoreConnectionController::save(f.secure, kUmoja, connection)).ok());
        QVERIFY(await(f.auth().signInLocal(kUmoja, QStringLiteral("M005"), kSecret)).ok());
        QVERIFY(waitUntil([&] { return f.connection().has_value(); }));

        QVERIFY(await(f.auth().signOut()).ok());
        const auto logouts = own.requestsTo("/v1/auth/logout");
        QCOMPARE(logouts.size(), 1);
        QCOMPARE(logouts.at(0).header("Authorization"), QByteArray("Bearer tok-own"));
        // A request here would have handed the token to a server that never issued it.
        QVERIFY(f.server.requestsTo("/v1/auth/logout").isEmpty());
    }

    // Signing out ends the group's sync still under way: it does not go on with a connection that
    // is being forgotten, and it holds the group's sync no longer.
    void signOutEndsARunningSync() {
        SessionFixture f;
        f.server.on("POST", "/v1/auth/logout", FakeReply::success());
        // Holds the sync at its export request for as long as the test runs, so the sign-out is
        // certain to meet it halfway.
        f.server.neverAnswer("GET", "/v1/exchange/export");
        QVERIFY(f.restored());
        f.setLocalPassword(kUmoja, QStringLiteral("M005"), kSecret);
        const CoreConnection connection{f.server.baseUrl(), QStringLiteral("M005@umoja.chama"),
                                        QStringLiteral("tok-core"), true};
        QVERIFY(await(CoreConnectionController::save(f.secure, kUmoja, connection)).ok());
        QVERIFY(await(f.auth().signInLocal(kUmoja, QStringLiteral("M005"), kSecret)).ok());
        QVERIFY(waitUntil([&] { return f.connection().has_value(); }));

        // Two levels of information: an empty optional means that the sync is still running, a
        // null pointer inside means that it succeeded, and any other pointer is the exception that
        // ended it.
        std::optional<std::exception_ptr> ended;
        // The task is passed by value and so lives in the coroutine's own frame while it is
        // awaited. The result goes out by reference, so the variable has to outlive the coroutine.
        auto watch = [](QCoro::Task<SyncOutcome> sync,
                        std::optional<std::exception_ptr>& out) -> QCoro::Task<> {
            try {
                co_await std::move(sync);
                out = nullptr;
            } catch (...) {
                out = std::current_exception();
            }
        };
        QCoro::Task<> running = watch(syncServiceFor(f.signedIn()->store, *f.connection()).sync(), ended);
        // Once the request has arrived, the sync is known to be waiting for the network; signing
        // out sooner might meet it before it had begun.
        QVERIFY(waitUntil([&] { return !f.server.requestsTo("/v1/exchange/export").isEmpty(); }));
        QVERIFY(SyncGate::running(kUmoja));

        QVERIFY(await(f.auth().signOut()).ok());
        QVERIFY(waitUntil([&] { return ended.has_value(); }));
        // The pointer must not be null: the sync has to end with the cancellation error, not
        // report success for work it did not finish.
        QVERIFY(*ended);
        QCOMPARE(messageOf(*ended), ApiException::kCancelledMessage);
        // A gate left closed would block the next sync of this group after a new sign-in.
        QVERIFY(!SyncGate::running(kUmoja));
    }

    // Without a loaded connection the group's key is still deleted, and nothing goes to the server.
    void signOutOfALocalGroupWithoutConnection() {
        SessionFixture f;
        QVERIFY(f.restored());
        QVERIFY(await(f.auth().signInDemo(true)).ok());
        QVERIFY(await(f.auth().signOut()).ok());
        // The store's call log is checked because the key was never written here. Its absence
        // alone would not show that the removal had been requested.
        QVERIFY(f.secure->calls().contains(QStringLiteral("remove lumeko_core_demo.chama")));
        QVERIFY(!f.storedSession());
        QVERIFY(f.server.requests().isEmpty());
    }

    // A 401 ends the session only when it answers a request made with the current session's token.
    void lateUnauthorizedOfAnOldTokenChangesNothing() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/logout", FakeReply::success());
        f.server.on("GET", "/v1/dashboard", FakeReply::failure(QStringLiteral("Session ended."), 401));
        // Keeps the request for the members unanswered until answerPending is called, so that the
        // test decides when the 401 arrives.
        f.server.defer("GET", "/v1/members");

        f.server.on("POST", "/v1/auth/login", loginReply("tok-a", "ann@acme.group"));
        QVERIFY(await(f.auth().signIn(QStringLiteral("ann@acme.group"), kSecret)).ok());
        // Holding this pointer keeps the first session's repository, and with it the old token,
        // alive past the sign-out.
        const auto oldRepository = f.container->read(repositoryProvider);
        // A request of the first session that is still on its way when the user changes.
        bool done = false;
        // The lambda is a temporary that is gone after this statement while its coroutine runs on.
        // It therefore captures nothing and takes what it needs as parameters, which are kept in
        // the coroutine's frame.
        auto lateTask = [](std::shared_ptr<ChamaRepository> repo, bool& finished) -> QCoro::Task<> {
            try {
                // How the call ends does not matter, so errors are swallowed; the test needs to
                // know only that the late answer has been handled.
                co_await repo->members(std::nullopt, std::nullopt);
            } catch (...) {
            }
            finished = true;
        }(oldRepository, done);
        // The request must have left with the first token before the sign-out; otherwise there
        // would be no old answer to receive.
        QVERIFY(waitUntil([&] { return f.server.pendingCount() == 1; }));

        QVERIFY(await(f.auth().signOut()).ok());
        // Replaces the earlier login reply, so the second user gets tok-b and the two sessions can
        // be told apart by their token.
        f.server.on("POST", "/v1/auth/login", loginReply("tok-b", "bob@acme.group"));
        QVERIFY(await(f.auth().signIn(QStringLiteral("bob@acme.group"), kSecret)).ok());
        const AuthState bob = f.state();

        QVERIFY(f.server.answerPending(FakeReply::failure(QStringLiteral("Session ended."), 401)));
        QVERIFY(waitUntil([&] { return done; }));
        // The 401 answered a request made with tok-a while tok-b is current, so it must not sign
        // the second user out.
        QVERIFY(f.state() == bob);
        QCOMPARE(f.storedSession()->token, QStringLiteral("tok-b"));

        // The same answer to the current session's token ends it.
        const auto outcome = await(f.container->read(repositoryProvider)->dashboard());
        const auto* e = errorAs<ApiException>(outcome);
        QVERIFY(e && e->unauthorized());
        QCOMPARE(f.signedOutMessage(), std::optional<QString>(AuthController::kSessionExpired));
        // The state changes first and the stored session is deleted a little later, hence the
        // wait.
        QVERIFY(waitUntil([&] { return !f.storedSession(); }));
    }

    void unauthorizedDuringALocalSessionChangesNothing() {
        SessionFixture f;
        QVERIFY(f.restored());
        QVERIFY(await(f.auth().signInDemo(false)).ok());
        const AuthState before = f.state();
        // A local session's token is empty too, so merely comparing tokens would match here and
        // end the session. The second call tries a token that matches nothing.
        f.auth().handleUnauthorized(QString());
        f.auth().handleUnauthorized(QStringLiteral("tok-any"));
        QVERIFY(f.state() == before);
        QVERIFY(f.storedSession());
    }

    // A password change on a linked group goes to the server through the core connection first.
    void passwordChangeOnALinkedGroup_data() {
        QTest::addColumn<ServerAnswer>("answer");
        QTest::addColumn<QString>("message"); // none: it succeeds
        QTest::addColumn<bool>("connectionKept");
        QTest::newRow("accepted") << ServerAnswer::Accept << QString() << true;
        QTest::newRow("offline") << ServerAnswer::Drop
                                 << "You're offline. Changing your password needs the internet." << true;
        // The 401 concerns the connection's token, so the connection is dropped and the person is
        // told how to resume. The local session does not depend on that token and goes on.
        QTest::newRow("sync session ended")
            << ServerAnswer::Status401
            << "Your sync session has ended. Resume syncing on the Recon screen, then try again." << false;
        // A refusal from the server is passed on in its own words, and the connection stays
        // because its token was accepted.
        QTest::newRow("refused") << ServerAnswer::Status422 << "Your account is suspended." << true;
    }
    void passwordChangeOnALinkedGroup() {
        QFETCH(ServerAnswer, answer);
        QFETCH(QString, message);
        QFETCH(bool, connectionKept);
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-core", "M005@umoja.chama"));
        QVERIFY(await(f.auth().signIn(QStringLiteral("M005@umoja.chama"), kSecret)).ok());
        QVERIFY(waitUntil([&] { return f.connection().has_value(); }));
        const AuthState before = f.state();
        // The empty login is harmless, since replyFor uses it only for Accept, which is handled
        // separately here with a user description as the reply.
        f.server.on("POST", "/v1/auth/change-password",
                    answer == ServerAnswer::Accept ? FakeReply::success(meJson("M005@umoja.chama"))
                                                   : replyFor(answer, QString()));

        const auto outcome = await(f.auth().changePassword(kSecret, QStringLiteral("Newer-2")));
        const auto changes = f.server.requestsTo("/v1/auth/change-password");
        QVERIFY(!changes.isEmpty());
        // The change is authorised by the connection's token, as the local session has none to
        // offer.
        QCOMPARE(changes.at(0).header("Authorization"), QByteArray("Bearer tok-core"));
        if (message.isNull()) {
            QVERIFY2(outcome.ok(), qPrintable(messageOf(outcome.error)));
            // The local password follows only after the server has accepted the new one. In the
            // other rows it stays as it was, so the two never drift apart.
            QVERIFY(f.localPasswordIs(kUmoja, QStringLiteral("M005"), QStringLiteral("Newer-2")));
            QVERIFY(!(f.state() == before));
            QVERIFY(f.signedIn());
        } else {
            const auto* e = errorAs<ApiException>(outcome);
            QVERIFY(e);
            QCOMPARE(e->message(), message);
            // Even when the server said 401, the error that comes out is not marked as
            // unauthorized, because callers could take that for the end of the local session.
            QVERIFY(!e->unauthorized());
            QVERIFY(f.localPasswordIs(kUmoja, QStringLiteral("M005"), kSecret));
            QVERIFY(f.state() == before); // the local session goes on
        }
        // The stored copy and the loaded one are checked separately, as they are forgotten in
        // separate steps and must agree in the end.
        QCOMPARE(f.stored(CoreConnectionController::key(kUmoja)).has_value(), connectionKept);
        QCOMPARE(f.connection().has_value(), connectionKept);
    }

    // Without a connection of the same login the change cannot be made, and neither password changes.
    void passwordChangeNeedsTheServersConnection_data() {
        QTest::addColumn<QString>("connectionUser"); // empty: no connection
        QTest::newRow("no connection") << "";
        // The connection belongs to the right group but to another login, so using it would change
        // the password of M002 instead of M005.
        QTest::newRow("another user's connection") << "M002@umoja.chama";
    }
    void passwordChangeNeedsTheServersConnection() {
        QFETCH(QString, connectionUser);
        SessionFixture f;
        QVERIFY(f.restored());
        f.setLocalPassword(kUmoja, QStringLiteral("M005"), kSecret);
        // As the connection is saved before the sign-in, it is loaded together with the group, and
        // the wait further down makes sure of that before the change is tried.
        if (!connectionUser.isEmpty())
            QVERIFY(await(CoreConnectionController::save(f.secure, kUmoja,
                                                         CoreConnection{f.server.baseUrl(), connectionUser,
                                                                        QStringLiteral("tok-x"), false}))
                        .ok());
        QVERIFY(await(f.auth().signInLocal(kUmoja, QStringLiteral("M005"), kSecret)).ok());
        if (!connectionUser.isEmpty())
            QVERIFY(waitUntil([&] { return f.connection().has_value(); }));

        const auto outcome = await(f.auth().changePassword(kSecret, QStringLiteral("Newer-2")));
        const auto* e = errorAs<ApiException>(outcome);
        QVERIFY(e);
        QVERIFY(e->message().startsWith(QStringLiteral("Changing your password needs the Vorimo server.")));
        // There is no status because nothing was sent; the refusal is made on the device.
        QVERIFY(!e->statusCode());
        QVERIFY(f.localPasswordIs(kUmoja, QStringLiteral("M005"), kSecret));
        QVERIFY(f.server.requestsTo("/v1/auth/change-password").isEmpty());
    }

    // Work that ends after the user switched groups forgets only its own group's connection.
    void lateSyncEndForgetsOnlyItsOwnGroupsConnection() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/logout", FakeReply::success());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-u", "M005@umoja.chama"));
        QVERIFY(await(f.auth().signIn(QStringLiteral("M005@umoja.chama"), kSecret)).ok());
        QVERIFY(waitUntil([&] { return f.connection().has_value(); }));

        // Holds the password change of the first group open until the user has moved on to the
        // second.
        f.server.defer("POST", "/v1/auth/change-password");
        bool finished = false;
        QString failure;
        // A temporary lambda again, with everything passed in. The references point to the
        // fixture's controller and to locals of this test, which wait below until the coroutine
        // has finished.
        auto change = [](AuthController& auth, bool& done, QString& message) -> QCoro::Task<> {
            try {
                co_await auth.changePassword(QStringLiteral("Secret-1"), QStringLiteral("Newer-2"));
            } catch (const ApiException& e) {
                message = e.message();
            }
            done = true;
        }(f.auth(), finished, failure);
        QVERIFY(waitUntil([&] { return f.server.pendingCount() == 1; }));

        // Meanwhile the user moves to another linked group.
        QVERIFY(await(f.auth().signOut()).ok());
        // The new reply gives the second group a token of its own, tok-h, while the pending
        // request still carries tok-u.
        f.server.on("POST", "/v1/auth/login", loginReply("tok-h", "M005@harambee.chama"));
        QVERIFY(await(f.auth().signIn(QStringLiteral("M005@harambee.chama"), kSecret)).ok());
        // The second connection has to be loaded before the late answer arrives, or there would be
        // nothing that could be forgotten by mistake.
        QVERIFY(waitUntil([&] { return f.connection().has_value(); }));
        const std::optional<CoreConnection> harambee = f.connection();

        QVERIFY(f.server.answerPending(FakeReply::failure(QStringLiteral("Token expired."), 401)));
        QVERIFY(waitUntil([&] { return finished; }));
        // The old request still reports its own failure as usual; only its clean-up must be
        // limited to the group it was started for.
        QVERIFY(failure.startsWith(QStringLiteral("Your sync session has ended.")));
        // Deleting whichever connection is current, rather than the one the request used, would
        // remove this key and unlink the wrong group.
        QVERIFY(f.stored(CoreConnectionController::key(kHarambee)));
        QCOMPARE(f.connection(), harambee);
        QVERIFY(f.signedIn());
        QCOMPARE(f.signedIn()->store->tenant(), kHarambee);
    }

    void refreshProfileReplacesTheUser() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-r", "jane@acme.group"));
        QVERIFY(await(f.auth().signIn(QStringLiteral("jane@acme.group"), kSecret)).ok());
        const auto oldRepository = f.container->read(repositoryProvider);
        // The new description differs from the one given at sign-in, so a profile that was not
        // replaced would be noticed.
        Json renamed = meJson("jane@acme.group", true);
        renamed["displayName"] = "Jane Akinyi";
        f.server.on("GET", "/v1/auth/me", FakeReply::success(renamed));

        QVERIFY(await(f.auth().refreshProfile()).ok());
        QCOMPARE(f.signedIn()->me.displayName, QStringLiteral("Jane Akinyi"));
        // Only the user description is exchanged; the session keeps its token, so no new sign-in
        // is needed.
        QCOMPARE(f.signedIn()->session.token, QStringLiteral("tok-r"));
        // A new user description is a new state, and so a new repository.
        QVERIFY(f.container->read(repositoryProvider) != oldRepository);
    }

    // An answer that arrives after the sign-in ended does not sign the user in again.
    void lateProfileAnswerIsDropped() {
        SessionFixture f;
        QVERIFY(f.restored());
        f.server.on("POST", "/v1/auth/login", loginReply("tok-r", "jane@acme.group"));
        f.server.on("POST", "/v1/auth/logout", FakeReply::success());
        QVERIFY(await(f.auth().signIn(QStringLiteral("jane@acme.group"), kSecret)).ok());
        f.server.defer("GET", "/v1/auth/me");
        bool finished = false;
        auto refresh = [](AuthController& auth, bool& done) -> QCoro::Task<> {
            // There is no try block here: an exception would leave "done" unset and the wait below
            // would fail. So a dropped answer has to end quietly, not as an error.
            co_await auth.refreshProfile();
            done = true;
        }(f.auth(), finished);
        QVERIFY(waitUntil([&] { return f.server.pendingCount() == 1; }));
        QVERIFY(await(f.auth().signOut()).ok());
        // The answer is a valid user description, the most tempting case: applying it without
        // checking that the session still exists would bring the user back.
        QVERIFY(f.server.answerPending(FakeReply::success(meJson("jane@acme.group"))));
        QVERIFY(waitUntil([&] { return finished; }));
        QVERIFY(f.state().signedOut());
    }

    void demoPasswordChangeRunsOnTheDevice() {
        SessionFixture f;
        QVERIFY(f.restored());
        QVERIFY(await(f.auth().signInDemo(false)).ok());
        // Other groups on the device refuse this without a server connection, as tested above. The
        // demo group has no server account to keep in step, so its password changes locally.
        const auto outcome =
            await(f.auth().changePassword(BuiltInChamas::demoPassword(), QStringLiteral("Newer-22")));
        QVERIFY2(outcome.ok(), qPrintable(messageOf(outcome.error)));
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(await(f.auth().signOut()).ok());
        // The bare name reaches the demo group because that is still the current one, and signing
        // in afresh proves that the new password was stored and not just accepted.
        QVERIFY(await(f.auth().signIn(QStringLiteral("Treasurer"), QStringLiteral("Newer-22"))).ok());
    }
};

// An application object without a GUI is enough, but it is needed: the fake server and the awaited
// tasks depend on an event loop.
QTEST_GUILESS_MAIN(TestAuthController)
#include "TestAuthController.moc"
