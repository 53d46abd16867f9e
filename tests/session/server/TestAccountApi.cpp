/*
 * Runs AccountApi over HTTP against a fake server and checks both sides of a call: the request
 * that arrives and the answer that the caller gets. The table in callCases() holds the expected
 * request, a canned reply, a coroutine that makes the call and its result as text; two tests walk
 * it by index, one with the canned reply and one with unreadable ones. The remaining tests look at
 * ids in paths, the flattening of answers, refusals, sign-in answers, failed statuses and a server
 * that is gone. Results are compared as text, sign-in answers through describeAnswer() and JSON
 * through dumped().
 */
#include "data/errors/ApiException.h"
#include "session/net/ApiEnvelope.h"
#include "session/server/AccountApi.h"
#include "support/AwaitTask.h"
#include "support/JsonCompare.h"
#include "support/session/FakeApiServer.h"

#include <QTest>

#include <functional>

using namespace vorimo;
using vorimo::test::dumped;
using vorimo::test::FakeApiServer;
using vorimo::test::FakeReply;
using vorimo::test::J;
using vorimo::test::RecordedRequest;

namespace {

// An absent value becomes "-" and an empty one stays empty, so the two can be told apart in the
// joined text.
QString optText(const std::optional<QString>& v) {
    return v ? *v : QStringLiteral("-");
}

// token|me|pendingEmail|devCode|signedIn
QString describeAnswer(const AuthAnswer& a) {
    return QStringList{optText(a.token), a.me ? dumped(*a.me) : QStringLiteral("-"), optText(a.pendingEmail),
                       optText(a.devCode), a.signedIn() ? QStringLiteral("in") : QStringLiteral("out")}
        .join('|');
}

using Run = std::function<QCoro::Task<QString>(AccountApi&)>;

// One call with both of its ends: method, path, body and csrf describe the request, reply is what
// the server sends back, and result is the text that run must produce from it.
struct CallCase {
    const char* name;
    QByteArray method;
    QString path;
    Json body; // exact; null for no body
    bool csrf; // a protected post, preceded by the CSRF fetch
    Json reply;
    Run run;
    QString result;
};

// Built at the first use and kept until the program ends, so references to a row and the name
// pointers stay valid. Tests pass a row's position around, not the row.
const QList<CallCase>& callCases() {
    static const QList<CallCase> cases = {
        {"forgotPassword", "POST", "/v1/auth/forgot-password", J(R"({"email":"a@b.co"})"), true,
         J(R"({"success":true,"message":"Code sent.","data":null})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // With "data" null the answer is still an object, holding just the message under
             // "_message".
             co_return dumped(co_await a.forgotPassword(QStringLiteral("a@b.co")));
         },
         R"({"_message":"Code sent."})"},
        {"resetPassword", "POST", "/v1/auth/reset-password",
         J(R"({"email":"a@b.co","code":"123456","password":" new pw "})"), true, J(R"({"success":true})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // The blanks around the password must arrive as typed. A reply with neither data nor
             // message gives "{}".
             co_return dumped(co_await a.resetPassword(QStringLiteral("a@b.co"), QStringLiteral("123456"),
                                                       QStringLiteral(" new pw ")));
         },
         "{}"},
        {"registerGroup", "POST", "/v1/auth/register",
         J(R"({"groupName":"Umoja","name":"Asha","email":"a@b.co","password":"pw","phone":null,"country":"KE",
               "client":"mobile"})"),
         true, J(R"({"success":true,"data":{"pendingVerification":true,"email":"a@b.co","devCode":"4242"}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             co_return describeAnswer(co_await a.registerGroup(
                 QStringLiteral("Umoja"), QStringLiteral("Asha"), QStringLiteral("a@b.co"),
                 QStringLiteral("pw"), std::nullopt, QStringLiteral("KE")));
         },
         "-|-|a@b.co|4242|out"},
        {"registerGroup with phone", "POST", "/v1/auth/register",
         J(R"({"groupName":"Umoja","name":"Asha","email":"a@b.co","password":"pw","phone":"0712","country":"KE",
               "client":"mobile"})"),
         true, J(R"({"success":true,"data":{"token":"tok-1","me":{"userName":"a@b.co"}}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // The same call with a phone, and a reply that signs in at once: token and user are
             // filled, and there is no pending address or code.
             co_return describeAnswer(co_await a.registerGroup(
                 QStringLiteral("Umoja"), QStringLiteral("Asha"), QStringLiteral("a@b.co"),
                 QStringLiteral("pw"), QStringLiteral("0712"), QStringLiteral("KE")));
         },
         R"(tok-1|{"userName":"a@b.co"}|-|-|in)"},
        {"registerGroup without phone or country", "POST", "/v1/auth/register",
         J(R"({"groupName":"Umoja","name":"Asha","email":"a@b.co","password":"pw","phone":null,"country":null,
               "client":"mobile"})"),
         true, J(R"({"success":true,"data":{"token":"tok-1"}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // The country is sent as null too. The reply has a token but no "me", and that is
             // enough for signedIn().
             co_return describeAnswer(co_await a.registerGroup(
                 QStringLiteral("Umoja"), QStringLiteral("Asha"), QStringLiteral("a@b.co"),
                 QStringLiteral("pw"), std::nullopt, std::nullopt));
         },
         "tok-1|-|-|-|in"},
        {"verifyEmail", "POST", "/v1/auth/verify-email",
         J(R"({"email":"a@b.co","code":"4242","client":"mobile"})"), true,
         J(R"({"success":true,"data":{"token":"tok-2","me":{"userName":"a@b.co"}}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // The answer has the same form as that of a registration, so the same description
             // serves for both.
             co_return describeAnswer(
                 co_await a.verifyEmail(QStringLiteral("a@b.co"), QStringLiteral("4242")));
         },
         R"(tok-2|{"userName":"a@b.co"}|-|-|in)"},
        {"resendCode", "POST", "/v1/auth/resend-code", J(R"({"email":"a@b.co","purpose":"verify"})"), true,
         J(R"({"success":true,"message":"Sent.","data":{"devCode":"1111"}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // "purpose" is filled in by the call, not by the caller. The message follows the keys
             // that came from the data.
             co_return dumped(co_await a.resendCode(QStringLiteral("a@b.co")));
         },
         R"({"devCode":"1111","_message":"Sent."})"},
        {"google", "POST", "/v1/auth/google",
         J(R"({"idToken":"id-1","groupName":null,"phone":null,"country":null,"client":"mobile"})"), true,
         J(R"({"success":true,"data":{"token":"tok-3"}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // The caller gives the id token alone; group name, phone and country go out as null.
             co_return describeAnswer(co_await a.google(QStringLiteral("id-1")));
         },
         "tok-3|-|-|-|in"},
        {"options", "GET", "/v1/auth/options", nullptr, false,
         J(R"({"success":true,"data":{"googleClientId":"g-1","registration":true}})"),
         [](AccountApi& a) -> QCoro::Task<QString> { co_return dumped(co_await a.options()); },
         R"({"googleClientId":"g-1","registration":true})"},
        {"users", "GET", "/v1/users", nullptr, false,
         J(R"({"success":true,"data":{"users":[{"oid":"u-1"}],"roles":["admin"]}})"),
         [](AccountApi& a) -> QCoro::Task<QString> { co_return dumped(co_await a.users()); },
         R"({"users":[{"oid":"u-1"}],"roles":["admin"]})"},
        {"createUser", "POST", "/v1/users",
         J(R"({"email":"b@b.co","password":"pw","roles":["treasurer","member"],"name":null,"phone":"0712",
               "changePasswordOnFirstLogon":true})"),
         false, J(R"({"success":true,"message":"User created.","data":{"oid":"u-2"}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // The roles arrive in the order given, and the absent name is sent as null. This post
             // expects no CSRF header, unlike those under /v1/auth.
             co_return dumped(co_await a.createUser(QStringLiteral("b@b.co"), QStringLiteral("pw"),
                                                    QStringList() << QStringLiteral("treasurer")
                                                                  << QStringLiteral("member"),
                                                    std::nullopt, QStringLiteral("0712"), true));
         },
         R"({"oid":"u-2","_message":"User created."})"},
        {"updateUser", "PUT", "/v1/users/u-2", J(R"({"roles":["member"],"isActive":false})"), false,
         J(R"({"success":true,"data":{"oid":"u-2"}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // The id goes into the path, and the changes are sent as they are: fields that the
             // caller leaves out are not added.
             co_return dumped(
                 co_await a.updateUser(QStringLiteral("u-2"), J(R"({"roles":["member"],"isActive":false})")));
         },
         R"({"oid":"u-2"})"},
        {"platformStats", "GET", "/v1/platform/stats", nullptr, false,
         J(R"({"success":true,"data":{"groups":3,"members":40}})"),
         [](AccountApi& a) -> QCoro::Task<QString> { co_return dumped(co_await a.platformStats()); },
         R"({"groups":3,"members":40})"},
        {"platformGroups", "GET", "/v1/platform/groups", nullptr, false,
         J(R"({"success":true,"data":[{"id":1,"name":"Umoja"},"junk",null,{"id":2}]})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // Entries that are no objects are dropped: of the four in the reply, "junk" and null
             // go and two groups remain. They are put into a JSON array again so that dumped() can
             // turn them into text.
             const QList<Json> groups = co_await a.platformGroups();
             Json list = Json::array();
             for (const Json& g : groups)
                 list.push_back(g);
             co_return dumped(list);
         },
         R"([{"id":1,"name":"Umoja"},{"id":2}])"},
        {"platformGroups without a list", "GET", "/v1/platform/groups", nullptr, false,
         J(R"({"success":true,"data":{"groups":[{"id":1}]}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // Here "data" is an object although a list is expected. That gives an empty list, not
             // an error.
             co_return QString::number((co_await a.platformGroups()).size());
         },
         "0"},
        {"suspendGroup", "POST", "/v1/platform/groups/4/suspend", J(R"({"suspended":true})"), false,
         J(R"({"success":true,"message":"Suspended."})"),
         [](AccountApi& a) -> QCoro::Task<QString> { co_return dumped(co_await a.suspendGroup(4, true)); },
         R"({"_message":"Suspended."})"},
        {"platformSettings", "GET", "/v1/platform/settings", nullptr, false,
         J(R"({"success":true,"data":{"demoPassword":"x"}})"),
         [](AccountApi& a) -> QCoro::Task<QString> { co_return dumped(co_await a.platformSettings()); },
         R"({"demoPassword":"x"})"},
        {"savePlatformSettings", "PUT", "/v1/platform/settings", J(R"({"registration":false,"fee":1.5})"),
         false, J(R"({"success":true,"data":{"registration":false}})"),
         [](AccountApi& a) -> QCoro::Task<QString> {
             // Passed on unchanged like the fields of updateUser, the number 1.5 included.
             co_return dumped(co_await a.savePlatformSettings(J(R"({"registration":false,"fee":1.5})")));
         },
         R"({"registration":false})"},
    };
    return cases;
}

// Takes just the address from the server and does not keep it alive, so the server has to outlive
// the calls made through the result.
AccountApi accountOn(const FakeApiServer& server) {
    ApiClientOptions options;
    options.token = QStringLiteral("tok-1");
    return AccountApi(createApiClient(server.baseUrl(), std::move(options)));
}

} // namespace

class TestAccountApi final : public QObject {
    Q_OBJECT

private slots:
    void callRequestAndAnswer_data() {
        // The position in callCases() is all a row needs; the case itself holds a function and
        // would have to be a meta type to be a column.
        QTest::addColumn<int>("index");
        for (int i = 0; i < callCases().size(); ++i)
            QTest::newRow(callCases()[i].name) << i;
    }
    void callRequestAndAnswer() {
        QFETCH(int, index);
        const CallCase& c = callCases().at(index);
        FakeApiServer server;
        server.on(c.method, c.path, FakeReply::json(c.reply));
        AccountApi api = accountOn(server);

        const auto outcome = test::await(c.run(api));
        // Looked at before ok(), so that a failing call prints the API's message and not merely
        // that it failed.
        if (const auto* e = test::errorAs<ApiException>(outcome))
            QFAIL(qPrintable(e->message()));
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, c.result);

        // Filtered by path, because a protected post is preceded by the CSRF fetch, which the
        // server sees as a request of its own.
        const QList<RecordedRequest> seen = server.requestsTo(c.path);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).method, c.method);
        QCOMPARE(seen.at(0).rawQuery, QByteArray());
        // Checked in both directions: the header must be there for protected posts and absent for
        // the other calls.
        QCOMPARE(seen.at(0).hasHeader("X-CSRF-Token"), c.csrf);
        // A null body in the table means that not a single byte may be sent. Other bodies are
        // compared after parsing, so the line breaks within the table's literals do not matter.
        if (c.body.is_null())
            QCOMPARE(seen.at(0).body, QByteArray());
        else
            QCOMPARE(dumped(seen.at(0).json), dumped(c.body));
    }

    // An id from the server is one path segment whatever it holds: the request reaches the
    // login's own path, never a shorter path, a query or another login.
    void idsStayInTheirPathSegment_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("rawPath");
        // Left as it is, "#" would start a fragment, and the request would go to the login "ab".
        QTest::newRow("hash") << "ab#1"
                              << "/v1/users/ab%231";
        // An unescaped slash would make two segments out of one id.
        QTest::newRow("slash") << "a/b"
                               << "/v1/users/a%2Fb";
        // An unescaped "?" would end the path at "a" and turn "b" into a query.
        QTest::newRow("question mark") << "a?b"
                                       << "/v1/users/a%3Fb";
        // Escaped by its UTF-8 bytes: U+00E4 is C3 A4, hence two escapes for one character.
        QTest::newRow("umlaut") << QString::fromUtf8("\u00e4") << "/v1/users/%C3%A4";
        // The percent sign is escaped itself, or the server could read it as the start of an
        // escape.
        QTest::newRow("percent") << "50%"
                                 << "/v1/users/50%25";
        // A blank becomes %20; the "+" of form data would stay a plus sign within a path.
        QTest::newRow("blank") << "a b"
                               << "/v1/users/a%20b";
        QTest::newRow("plain") << "u-2"
                               << "/v1/users/u-2";
    }
    void idsStayInTheirPathSegment() {
        QFETCH(QString, id);
        QFETCH(QString, rawPath);
        FakeApiServer server;
        // The wildcard lets one route answer for the ids, so the recorded request, not the route,
        // decides whether the path is right.
        server.on("PUT", "/v1/users/*", FakeReply::success(Json::object({{"oid", id.toStdString()}})));
        AccountApi api = accountOn(server);

        const auto outcome = test::await(api.updateUser(id, J(R"({"isActive":false})")));
        if (const auto* e = test::errorAs<ApiException>(outcome))
            QFAIL(qPrintable(e->message()));
        QVERIFY(outcome.ok());
        // Counts the requests to the whole server: the change is sent once, with no CSRF fetch
        // before it.
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& seen = server.requests().first();
        QCOMPARE(seen.method, QByteArray("PUT"));
        QCOMPARE(seen.rawPath, rawPath);
        // The raw path shows the escapes, and the segments show what a server makes of them: a%2Fb
        // has to come back as the one segment "a/b".
        QCOMPARE(seen.segments, (QStringList{"v1", "users", id}));
        QCOMPARE(seen.rawQuery, QByteArray());
    }

    void answersAreFlattened_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("flattened");
        // The envelope's message replaces a "_message" found in the data: "old" becomes "Hi".
        QTest::newRow("object data and message")
            << QByteArray(R"({"success":true,"message":"Hi","data":{"a":1,"_message":"old"}})")
            << R"({"a":1,"_message":"Hi"})";
        // A list has no keys to merge into, so it goes under "items" beside the message.
        QTest::newRow("list data and message")
            << QByteArray(R"({"success":true,"message":"Two","data":[1,{"b":2}]})")
            << R"({"items":[1,{"b":2}],"_message":"Two"})";
        // A null message adds no key, the same as a missing one.
        QTest::newRow("null message")
            << QByteArray(R"({"success":true,"message":null,"data":{"a":1}})") << R"({"a":1})";
        // The number 7 becomes the text "7". The envelope has no "data", and the answer is an
        // object all the same.
        QTest::newRow("number message") << QByteArray(R"({"message":7})") << R"({"_message":"7"})";
        // Flattening keeps the data and message of a refusal and adds "_failed". It does not throw
        // here; that is left to ensureAccepted.
        QTest::newRow("unsuccessful is returned marked")
            << QByteArray(R"({"success":false,"message":"Code expired.","data":{"code":"expired"}})")
            << R"({"code":"expired","_message":"Code expired.","_failed":true})";
        // Only the boolean false marks a refusal, not the text "false".
        QTest::newRow("success as text marks nothing")
            << QByteArray(R"({"success":"false","data":{"a":1}})") << R"({"a":1})";
        // "_failed" is taken out of the data, so it can come from the envelope's "success" alone.
        QTest::newRow("the data cannot mark itself")
            << QByteArray(R"({"success":true,"data":{"_failed":true}})") << "{}";
        QTest::newRow("text data is dropped") << QByteArray(R"({"data":"hello"})") << "{}";
        // A list at the top is no envelope, so its entries are not kept under "items" as a list in
        // "data" would be.
        QTest::newRow("bare list") << QByteArray(R"([{"a":1}])") << "{}";
    }
    void answersAreFlattened() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, flattened);
        FakeApiServer server;
        server.on("GET", "/v1/auth/options", FakeReply::json(J(reply)));
        AccountApi api = accountOn(server);
        const auto outcome = test::await(api.options());
        QVERIFY(outcome.ok());
        QCOMPARE(dumped(*outcome.value), flattened);
    }

    // A 2xx answer with "success" false is a refusal: the sign-in calls fail with its message, and
    // a flattened answer fails in ensureAccepted.
    void refusalsFail_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        // The blanks around the message are there to be trimmed. Both replies carry a token as
        // well, which must not turn a refusal into a sign-in.
        const QByteArray withMessage =
            R"({"success":false,"message":" Google account not linked. ","data":{"token":"t"}})";
        const QByteArray bare = R"({"success":false,"data":{"token":"t"}})";
        // Five calls with two replies give ten rows; without a message from the server the error
        // falls back to a general text.
        for (const char* call : {"google", "registerGroup", "verifyEmail", "users", "platformGroups"}) {
            QTest::addRow("%s with a message", call) << call << withMessage << "Google account not linked.";
            QTest::addRow("%s without one", call) << call << bare << "The request failed.";
        }
    }
    void refusalsFail() {
        QFETCH(QString, call);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        FakeApiServer server;
        // One reply serves all the routes, so the row decides which of them is called. The users
        // list is a GET and the three sign-in paths are posts.
        for (const char* path :
             {"/v1/auth/google", "/v1/auth/register", "/v1/auth/verify-email", "/v1/users"})
            server.on(QString::fromLatin1(path).startsWith(QLatin1String("/v1/users")) ? "GET" : "POST", path,
                      FakeReply::json(J(reply)));
        server.on("GET", "/v1/platform/groups", FakeReply::json(J(reply)));
        AccountApi api = accountOn(server);
        // The coroutine reaches api and call through the closure, so the closure must live until
        // the task is done. Keeping it in a named variable ensures that; a temporary would be gone
        // after the first suspension.
        auto run = [&]() -> QCoro::Task<QString> {
            if (call == QLatin1String("google"))
                co_return describeAnswer(co_await api.google(QStringLiteral("id")));
            if (call == QLatin1String("registerGroup"))
                co_return describeAnswer(
                    co_await api.registerGroup("G", "N", "e@x.co", "pw", std::nullopt, "KE"));
            if (call == QLatin1String("verifyEmail"))
                co_return describeAnswer(co_await api.verifyEmail("e@x.co", "1"));
            // This call throws by itself, as its plain list of groups has no place for a "_failed"
            // mark.
            if (call == QLatin1String("platformGroups"))
                co_return QString::number((co_await api.platformGroups()).size());
            // Reached by the "users" rows. The call returns the refusal as a marked answer, and
            // ensureAccepted turns the mark into the exception.
            const Json answer = co_await api.users();
            co_return dumped(AccountApi::ensureAccepted(answer));
        };
        const auto outcome = test::await(run());
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY2(e, "a refusal must fail");
        QCOMPARE(e->message(), message);
    }

    void acceptedAnswersPass() {
        // The counterpart of the refusals: an accepted answer comes through ensureAccepted
        // unchanged.
        const Json answer = AccountApi::flatten(J(R"({"success":true,"data":{"a":1}})"));
        QCOMPARE(dumped(AccountApi::ensureAccepted(answer)), QStringLiteral(R"({"a":1})"));
        // A reply without "success" counts as accepted, since a refusal needs an explicit false.
        QCOMPARE(dumped(AccountApi::ensureAccepted(AccountApi::flatten(J(R"({"data":{"a":1}})")))),
                 QStringLiteral(R"({"a":1})"));
    }

    // A sign-in or a change answered 2xx with something that cannot be read as the envelope (a
    // proxy's or captive portal's page) fails with its own message, never as done.
    void answerThatIsNoEnvelopeFailsAChange_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<FakeReply>("reply");
        for (int i = 0; i < callCases().size(); ++i) {
            // Reads are left out, as they take an unreadable answer for an empty one, which
            // textAnswerFlattensEmpty shows for the users list. The twelve other cases run with
            // two replies each, 24 rows in all.
            if (callCases()[i].method == "GET")
                continue;
            QTest::addRow("%s, html page", callCases()[i].name)
                << i << FakeReply::html("<html><body>Sign in to the Wi-Fi</body></html>");
            QTest::addRow("%s, empty", callCases()[i].name) << i << FakeReply::empty(200);
        }
    }
    void answerThatIsNoEnvelopeFailsAChange() {
        QFETCH(int, index);
        QFETCH(FakeReply, reply);
        // Reuses the call of the table but not its reply, so a change added to callCases() is
        // covered here without further work.
        const CallCase& c = callCases().at(index);
        FakeApiServer server;
        server.on(c.method, c.path, reply);
        AccountApi api = accountOn(server);
        const auto outcome = test::await(c.run(api));
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        // Neither page nor empty body has a message of its own, so the text must be the fixed one
        // for unreadable answers.
        QCOMPARE(e->message(), ApiEnvelope::kUnreadableMessage);
    }

    void textAnswerFlattensEmpty() {
        FakeApiServer server;
        // A read has changed nothing on the server, so an answer that is no JSON becomes an empty
        // object instead of an error.
        server.on("GET", "/v1/users", FakeReply::text("ok"));
        AccountApi api = accountOn(server);
        const auto outcome = test::await(api.users());
        QVERIFY(outcome.ok());
        QCOMPARE(dumped(*outcome.value), QStringLiteral("{}"));
    }

    void signInAnswers_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("answer");
        // An empty token counts as none: the answer is signed out and keeps the address that
        // awaits verification.
        QTest::newRow("empty token, pending verification")
            << QByteArray(R"({"data":{"token":"","pendingVerification":true,"email":"a@b.co"}})")
            << "-|-|a@b.co|-|out";
        // The flag may also come as text, in upper or lower case.
        QTest::newRow("pending as text in capitals")
            << QByteArray(R"({"data":{"pendingVerification":"TRUE","email":"a@b.co"}})")
            << "-|-|a@b.co|-|out";
        // The address is kept for a pending verification alone, so this reply leaves nothing to
        // show.
        QTest::newRow("not pending keeps no address")
            << QByteArray(R"({"data":{"pendingVerification":false,"email":"a@b.co"}})") << "-|-|-|-|out";
        // A number is not read as a flag, so 1 acts like false and the address is dropped.
        QTest::newRow("pending as number is no flag")
            << QByteArray(R"({"data":{"pendingVerification":1,"email":"a@b.co"}})") << "-|-|-|-|out";
        QTest::newRow("token with user")
            << QByteArray(R"({"data":{"token":"tok","me":{"userName":"M005@demo"}}})")
            << R"(tok|{"userName":"M005@demo"}|-|-|in)";
        // A "me" of the wrong type is left out, but the token still signs in.
        QTest::newRow("user that is no object")
            << QByteArray(R"({"data":{"token":"tok","me":"x"}})") << "tok|-|-|-|in";
        // Accepted but without content: the call succeeds and the answer is signed out, so a
        // caller has to ask signedIn() and not rely on the absence of an error.
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << "-|-|-|-|out";
    }
    void signInAnswers() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, answer);
        FakeApiServer server;
        // The rows go through verifyEmail. It is a protected post, yet the route for the call
        // itself is the only one that the test sets up.
        server.on("POST", "/v1/auth/verify-email", FakeReply::json(J(reply)));
        AccountApi api = accountOn(server);
        const auto outcome = test::await(api.verifyEmail(QStringLiteral("a@b.co"), QStringLiteral("1")));
        QVERIFY(outcome.ok());
        QCOMPARE(describeAnswer(*outcome.value), answer);
    }

    void failedStatusesRaise_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("unauthorized");
        QTest::addColumn<bool>("hookCalled");
        // The message comes from the envelope and the code from its data. A 403 is a denial within
        // a valid session, so it neither counts as unauthorized nor calls the hook.
        QTest::newRow("403 with code")
            << FakeReply::json(
                   J(R"({"success":false,"message":"Verify first.","data":{"code":"email_unverified"}})"),
                   403)
            << "Verify first." << 403 << "email_unverified" << false << false;
        // With an empty body the client supplies the message itself. The "" in the code column
        // stands for no code at all.
        QTest::newRow("401") << FakeReply::empty(401) << "Your session has expired. Please sign in again."
                             << 401 << "" << true << true;
    }
    void failedStatusesRaise() {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, unauthorized);
        QFETCH(bool, hookCalled);
        FakeApiServer server;
        server.on("GET", "/v1/users", reply);
        // Declared before the client, because the hook holds a reference to it and may run during
        // the call.
        int hooks = 0;
        ApiClientOptions options;
        options.token = QStringLiteral("tok-1");
        options.onUnauthorized = [&hooks] { ++hooks; };
        // Builds its own client instead of using accountOn(), which sets a token but no hook.
        AccountApi api(createApiClient(server.baseUrl(), std::move(options)));

        const auto outcome = test::await(api.users());
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), message);
        QCOMPARE(e->statusCode(), std::optional<int>(status));
        // An absent code and an empty one compare equal here.
        QCOMPARE(e->code().value_or(QString()), code);
        QCOMPARE(e->unauthorized(), unauthorized);
        // Checks whether the hook ran, not how often.
        QCOMPARE(hooks > 0, hookCalled);
    }

    void unreachableServerIsNetworkFailure() {
        QString baseUrl;
        {
            // The server lives just long enough to give its address; at the closing brace it is
            // destroyed, and nothing answers there any more.
            FakeApiServer gone;
            baseUrl = gone.baseUrl();
        }
        AccountApi api{createApiClient(baseUrl)};
        const auto outcome = test::await(api.forgotPassword(QStringLiteral("a@b.co")));
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        // Marked as a network failure, which sets it apart from an error that the server answered
        // with. As this call is a protected post, the CSRF fetch before it may already be what
        // fails.
        QVERIFY(e->network());
    }
};

QTEST_GUILESS_MAIN(TestAccountApi)
#include "TestAccountApi.moc"
