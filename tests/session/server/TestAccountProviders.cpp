/*
 * Checks, against a fake HTTP server, which sign-in options and which account client the session
 * container gives in each state of the session. The client tests build a SessionFixture, wait for
 * restored(), sign in on the server, locally or in demo mode (or not at all) and then read
 * accountApiProvider, which gives null where there is no client. authorizationOf makes a real call
 * through the client, so the token is judged by the header that reached the server. Effects that
 * come after a call returns are waited for with waitUntil or settle() before the state is read.
 */
#include "session/server/AccountProviders.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"

#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kProvidersSecret = QStringLiteral("Secret123");

// The Authorization header the client sends, by a call it makes on the fake server.
QByteArray authorizationOf(SessionFixture& f, AccountApi& api) {
    // This registers a success for /v1/users, so a test that wants a 401 there registers it after
    // calling this helper.
    f.server.on("GET", "/v1/users", FakeReply::success(Json::object()));
    f.server.clearLog();
    const auto outcome = await(api.users());
    if (!outcome.ok())
        return "failed";
    const QList<RecordedRequest> seen = f.server.requestsTo(QStringLiteral("/v1/users"));
    // An empty result means the one request arrived without the header; no request, or more than
    // one, gives the text instead, which matches no expected header.
    return seen.size() == 1 ? seen.first().header("Authorization") : QByteArray("none sent");
}

} // namespace

class TestAccountProviders final : public QObject {
    Q_OBJECT

private slots:
    // A flag is true only for the JSON boolean true; texts and numbers leave it false. A client id
    // may be a text or a number, and other kinds, null and an empty text leave it absent.
    void options_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("signup");
        QTest::addColumn<bool>("forgot");
        QTest::addColumn<QString>("google"); // "-" absent
        QTest::newRow("empty") << "{}" << false << false << "-";
        QTest::newRow("full")
            << R"({"allowSignup":true,"requireEmailVerification":true,"googleClientId":"g-1"})" << true
            << true << "g-1";
        QTest::newRow("flags as text")
            << R"({"allowSignup":"true","requireEmailVerification":"TRUE"})" << false << false << "-";
        QTest::newRow("flags as numbers")
            << R"({"allowSignup":1,"requireEmailVerification":1})" << false << false << "-";
        QTest::newRow("false") << R"({"allowSignup":false})" << false << false << "-";
        // A number is turned into its text, so 0 is a present id "0" and not a missing one.
        QTest::newRow("client id 0") << R"({"googleClientId":0})" << false << false << "0";
        QTest::newRow("client id 1.5") << R"({"googleClientId":1.5})" << false << false << "1.5";
        QTest::newRow("client id kept as is") << R"({"googleClientId":" g "})" << false << false << " g ";
        QTest::newRow("client id null") << R"({"googleClientId":null})" << false << false << "-";
        QTest::newRow("client id empty") << R"({"googleClientId":""})" << false << false << "-";
        QTest::newRow("client id true") << R"({"googleClientId":true})" << false << false << "-";
        QTest::newRow("client id object") << R"({"googleClientId":{"a":1}})" << false << false << "-";
        QTest::newRow("not an object") << "[1]" << false << false << "-";
        QTest::newRow("other keys ignored")
            << R"({"registration":true,"_message":"x"})" << false << false << "-";
    }
    void options() {
        QFETCH(QString, json);
        QFETCH(bool, signup);
        QFETCH(bool, forgot);
        QFETCH(QString, google);
        const AuthOptions o = AuthOptions::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(o.allowSignup, signup);
        QCOMPARE(o.requireEmailVerification, forgot);
        QCOMPARE(o.googleClientId.value_or(QStringLiteral("-")), google);
    }

    // Fetched once per run; a failure leaves the empty options for good.
    void optionsAreFetchedOnce_data() {
        QTest::addColumn<bool>("serverUp");
        QTest::newRow("answered") << true;
        QTest::newRow("failed") << false;
    }
    void optionsAreFetchedOnce() {
        QFETCH(bool, serverUp);
        SessionFixture f;
        if (serverUp)
            f.server.on("GET", "/v1/auth/options",
                        FakeReply::success(Json::parse(R"({"allowSignup":true,"googleClientId":"g"})")));
        else
            f.server.on("GET", "/v1/auth/options", FakeReply::failure(QStringLiteral("down"), 503));
        // The future completes with a value even when the server answers 503: the default options,
        // whose allowSignup is false. That is why serverUp is the expected flag in both rows.
        const auto first = await(f.container->future(authOptionsProvider));
        QVERIFY(first.ok());
        QCOMPARE(first.value->allowSignup, serverUp);
        // The server changes its mind; the run keeps what it read.
        f.server.on("GET", "/v1/auth/options", FakeReply::success(Json::parse(R"({"allowSignup":false})")));
        QVERIFY(f.restored());
        QVERIFY(await(f.auth().signInDemo(true)).ok()); // a sign-in does not fetch them again
        const AsyncValue<AuthOptions> again = f.container->read(authOptionsProvider);
        QVERIFY(again.hasValue());
        // In the "answered" row a second fetch would turn this flag to false. In the "failed" row
        // the old and new values are both false, so only the request count below can show that
        // nothing was fetched again.
        QCOMPARE(again.valueOrNull()->allowSignup, serverUp);
        QCOMPARE(f.server.requestsTo(QStringLiteral("/v1/auth/options")).size(), 1);
    }

    void publicClientCarriesNoToken() {
        SessionFixture f;
        QVERIFY(f.restored());
        QVERIFY(!f.container->read(accountApiProvider));
        const std::shared_ptr<AccountApi> api = f.container->read(publicAccountApiProvider);
        QVERIFY(api);
        QCOMPARE(authorizationOf(f, *api), QByteArray());
    }

    void serverSessionClient() {
        SessionFixture f;
        QVERIFY(f.restored());
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("ann@server.chama"), true), QStringLiteral("tok-s")));
        const std::shared_ptr<AccountApi> api = f.container->read(accountApiProvider);
        QVERIFY(api);
        QCOMPARE(authorizationOf(f, *api), QByteArray("Bearer tok-s"));
        // Its 401 ends the server session.
        f.server.on("GET", "/v1/users", FakeReply::failure(QStringLiteral("expired"), 401));
        QVERIFY(!await(api->users()).ok());
        // The sign-out follows the failed call on its own, so the state is polled rather than read
        // at once.
        QVERIFY(waitUntil([&] { return f.state().signedOut() != nullptr; }));
        QVERIFY(!f.container->read(accountApiProvider));
    }

    void demoHasNone() {
        SessionFixture f;
        QVERIFY(f.restored());
        // A connection kept for another group does not lend its token to the demo group.
        QVERIFY(await(CoreConnectionController::save(
                          f.secure, kUmoja,
                          CoreConnection{f.server.baseUrl(), "M005@umoja.chama", "tok-u", true}))
                    .ok());
        QVERIFY(await(f.auth().signInDemo(false)).ok());
        // The expected result is that no client appears, which cannot be waited for, so pending
        // work is let through before the look.
        SessionFixture::settle();
        QVERIFY(!f.container->read(accountApiProvider));
    }

    void linkedGroupClient_data() {
        QTest::addColumn<QString>("url"); // "" the settings' own
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("authorization"); // "" no client
        QTest::newRow("same server") << ""
                                     << "tok-core" << QByteArray("Bearer tok-core");
        QTest::newRow("another server") << "http://127.0.0.1:9/api"
                                        << "tok-core" << QByteArray();
        QTest::newRow("empty token") << ""
                                     << "" << QByteArray();
    }
    void linkedGroupClient() {
        QFETCH(QString, url);
        QFETCH(QString, token);
        QFETCH(QByteArray, authorization);
        SessionFixture f;
        QVERIFY(f.restored());
        // The fake server's address is known only once the fixture exists, so an empty column
        // stands for it here.
        const CoreConnection connection{url.isEmpty() ? f.server.baseUrl() : url, "M005@umoja.chama", token,
                                        true};
        f.setLocalPassword(kUmoja, QStringLiteral("M005"), kProvidersSecret);
        QVERIFY(await(CoreConnectionController::save(f.secure, kUmoja, connection)).ok());
        QVERIFY(await(f.auth().signInLocal(kUmoja, QStringLiteral("M005"), kProvidersSecret)).ok());
        // Rows that expect no client wait for the connection too; otherwise a null client could
        // merely mean that it had not loaded yet.
        QVERIFY(waitUntil([&] { return f.connection().has_value(); }));
        const std::shared_ptr<AccountApi> api = f.container->read(accountApiProvider);
        if (authorization.isEmpty()) {
            QVERIFY(!api);
            return;
        }
        QVERIFY(api);
        QCOMPARE(authorizationOf(f, *api), authorization);
        // A 401 there does not end the local session.
        f.server.on("GET", "/v1/users", FakeReply::failure(QStringLiteral("expired"), 401));
        QVERIFY(!await(api->users()).ok());
        // Contrast with serverSessionClient, where the same 401 signs the user out; settling first
        // gives a late sign-out the chance to show.
        SessionFixture::settle();
        QVERIFY(f.signedIn());
        // Once the connection is forgotten there is no client.
        QVERIFY(await(f.container->notifier(coreConnectionProvider).disconnect(kUmoja)).ok());
        QVERIFY(!f.container->read(accountApiProvider));
    }
};

QTEST_MAIN(TestAccountProviders)
#include "TestAccountProviders.moc"
