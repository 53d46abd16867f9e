/*
 * Checks how ApiClient puts requests on the wire and turns answers into results or failures, by
 * talking to fake HTTP servers on the local machine. A test first scripts the answers by method
 * and path, then builds a client on the server's address, sends through it and waits for the
 * outcome with await. After that it reads back what the server recorded, or turns the stored
 * exception into an ApiException with apiError. Tests share no state: servers, clients and options
 * are locals of one test function, so a recorded request count starts at zero. Routes are written
 * without the /api prefix, while redirect targets within the origin must carry it.
 */
#include "data/errors/ApiException.h"
#include "session/net/ApiClient.h"
#include "session/net/ApiEnvelope.h"
#include "support/AwaitTask.h"
#include "support/ColumnMetaTypes.h"
#include "support/WaitLimit.h"
#include "support/session/FakeApiServer.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::FakeApiServer;
using vorimo::test::FakeReply;
using vorimo::test::RecordedRequest;

namespace {

// Keeps three cases apart that the client treats differently: no token at all, a token that is
// present but empty, and a token with text.
ApiClientOptions withToken(std::optional<QString> token) {
    ApiClientOptions options;
    options.token = std::move(token);
    return options;
}

// The ApiException a failed outcome turns into, as the callers of the client do it.
template <class T> std::optional<ApiException> apiError(const vorimo::test::Outcome<T>& outcome) {
    // A call that succeeded gives nullopt, so a test expecting a failure stops at QVERIFY(error)
    // before it reads any field of the error.
    if (!outcome.error)
        return std::nullopt;
    try {
        // The outcome holds the failure as an exception pointer, whose type can only be found by
        // throwing it again and catching it.
        std::rethrow_exception(outcome.error);
    } catch (const TransportFailure& failure) {
        // The client reports HTTP and connection failures as TransportFailure; the status and
        // message the tests look at exist after this conversion.
        return ApiException::fromTransportError(failure.error());
    } catch (const ApiException& e) {
        return e;
    } catch (...) {
    }
    // Reached for an exception of a foreign type. It gives the same nullopt as success, so the
    // tests that require an error fail on it too.
    return std::nullopt;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot with the same name without that ending then runs once for each row. Renaming one of
// the pair alone breaks the link between them.
class TestApiClient final : public QObject {
    Q_OBJECT

private slots:
    void defaultHeadersAndBearer_data() {
        // The column name and type must match the QFETCH in the test exactly; a mismatch shows up
        // when the test runs, not when it is compiled.
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("no token") << std::optional<QString>() << QByteArray();
        // The optional holds a value here, but the value is empty. For the header that counts as
        // no token, while unauthorizedHook shows that the same token still triggers the hook.
        QTest::newRow("empty token") << std::optional<QString>(QString()) << QByteArray();
        QTest::newRow("token") << std::optional<QString>("tok-1") << QByteArray("Bearer tok-1");
    }
    void defaultHeadersAndBearer() {
        QFETCH(std::optional<QString>, token);
        QFETCH(QByteArray, authorization);
        FakeApiServer server;
        server.on("GET", "/v1/dashboard", FakeReply::success(Json::object()));
        const ApiClient client = createApiClient(server.baseUrl(), withToken(token));

        QVERIFY(vorimo::test::await(client.get("/v1/dashboard")).ok());

        const RecordedRequest& seen = server.requests().at(0);
        QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
        QCOMPARE(seen.header("X-Client"), QByteArray("mobile"));
        // A missing header reads back as an empty array, just as a blank one would, so the
        // comparison of values below cannot tell them apart. Presence is therefore checked
        // separately.
        QCOMPARE(seen.hasHeader("Authorization"), !authorization.isEmpty());
        QCOMPARE(seen.header("Authorization"), authorization);
    }

    // The client's JSON content type goes with every request, with or without a body.
    void jsonContentTypeOnEveryRequest_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("GET") << QByteArray("GET") << false;
        QTest::newRow("DELETE") << QByteArray("DELETE") << false;
        // A POST without a body is its own case: it must still declare JSON although nothing
        // follows the headers.
        QTest::newRow("bodiless POST") << QByteArray("POST") << false;
        QTest::newRow("POST with a body") << QByteArray("POST") << true;
        QTest::newRow("PUT") << QByteArray("PUT") << true;
    }
    void jsonContentTypeOnEveryRequest() {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        FakeApiServer server;
        server.on(method, "/v1/members/4", FakeReply::success());
        const ApiClient client = createApiClient(server.baseUrl());
        ApiRequest request;
        // The request is built by hand and goes through send, so that one test body can cover
        // methods with and without a body.
        request.method = method;
        request.path = "/v1/members/4";
        if (withBody)
            request.body = Json{{"status", "Active"}};
        QVERIFY(vorimo::test::await(client.send(std::move(request))).ok());
        const RecordedRequest& seen = server.requests().at(0);
        QCOMPARE(seen.method, method);
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
        // Without a body the server must receive zero bytes; a JSON null written out as the text
        // "null" would fail here.
        QCOMPARE(seen.body.isEmpty(), !withBody);
    }

    void verbHelpersCarryTheContentType() {
        FakeApiServer server;
        // The star stands for any method, so one route answers the GET, the DELETE and the POST
        // below.
        server.on("*", "/v1/x", FakeReply::success());
        const ApiClient client = createApiClient(server.baseUrl());
        QVERIFY(vorimo::test::await(client.get("/v1/x")).ok());
        QVERIFY(vorimo::test::await(client.del("/v1/x")).ok());
        QVERIFY(vorimo::test::await(client.post("/v1/x")).ok());
        // The count comes first, because the loop below would pass without checking anything if no
        // request had been recorded.
        QCOMPARE(server.requests().size(), 3);
        for (const RecordedRequest& seen : server.requests())
            QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    }

    void extraHeadersPerRequest() {
        FakeApiServer server;
        server.on("GET", "/v1/x", FakeReply::success());
        const ApiClient client = createApiClient(server.baseUrl());
        RequestOptions options;
        options.headers = {{"X-Trace", "42"}};
        // The empty braces are the query, which comes before the options in the argument list.
        QVERIFY(vorimo::test::await(client.get("/v1/x", {}, options)).ok());
        QCOMPARE(server.requests().at(0).header("X-Trace"), QByteArray("42"));
    }

    // Exactly one slash must end up between base and path, whatever the two sides bring. "/api///"
    // with "/v1/members" and "/api" with "v1/members" both have to arrive as the same path.
    void joinsBaseAndPathAsText_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/api"
                               << "/v1/members";
        QTest::newRow("base with slash") << "/api/"
                                         << "/v1/members";
        QTest::newRow("base with slashes") << "/api///"
                                           << "/v1/members";
        QTest::newRow("path without slash") << "/api"
                                            << "v1/members";
    }
    void joinsBaseAndPathAsText() {
        QFETCH(QString, suffix);
        QFETCH(QString, path);
        FakeApiServer server;
        server.on("GET", "/v1/members", FakeReply::success());
        // Built on the bare origin instead of baseUrl, so that the row decides how the base ends.
        const ApiClient client = createApiClient(server.origin() + suffix);
        QVERIFY(vorimo::test::await(client.get(path)).ok());
        // The recorded path lacks the /api prefix, which is why the routes in these tests are
        // registered without it.
        QCOMPARE(server.requests().at(0).path, QString("/v1/members"));
    }

    void encodesQuery_data() {
        QTest::addColumn<QString>("value");
        // Many servers read a plain plus in a query as a blank, so "a+b" would arrive as "a b"
        // unless the plus is percent-encoded.
        QTest::newRow("plus") << "a+b";
        // An empty value must still be sent as a parameter; dropping it would leave one query item
        // instead of two.
        QTest::newRow("empty") << "";
        // With the ampersand left as it is, this value would split into "x y" and a third
        // parameter z, and the count of two would fail.
        QTest::newRow("blank, ampersand, equals") << "x y&z=1";
        QTest::newRow("percent and hash") << "100%#1";
        QTest::newRow("non-ASCII") << "Wanjikũ";
    }
    void encodesQuery() {
        QFETCH(QString, value);
        FakeApiServer server;
        server.on("GET", "/v1/members", FakeReply::success());
        const ApiClient client = createApiClient(server.baseUrl());

        QVERIFY(vorimo::test::await(client.get("/v1/members", {{"search", value}, {"limit", "300"}})).ok());

        const RecordedRequest& seen = server.requests().at(0);
        // Two items prove that nothing in the value was taken for a separator and that no
        // parameter was lost.
        QCOMPARE(seen.query.size(), 2);
        QCOMPARE(seen.queryValue("search"), std::optional<QString>(value));
        QCOMPARE(seen.queryValue("limit"), std::optional<QString>("300"));
        // Covers two cases at once: a plus in the value must be escaped, and a blank must go out
        // in percent form rather than as a plus. The raw query is the failure message, so a
        // failing row shows what was sent.
        QVERIFY2(!seen.rawQuery.contains('+'), seen.rawQuery.constData());
    }

    void noQueryMeansNoQuestionMark() {
        FakeApiServer server;
        server.on("GET", "/v1/members", FakeReply::success());
        QVERIFY(vorimo::test::await(createApiClient(server.baseUrl()).get("/v1/members")).ok());
        QVERIFY(server.requests().at(0).rawQuery.isEmpty());
    }

    void sendsJsonBodiesInKeyOrder() {
        FakeApiServer server;
        // The star at the end of the path matches the id, and the one for the method lets POST,
        // PUT and DELETE share this route.
        server.on("*", "/v1/rates/*", FakeReply::success(Json{{"id", 3}}));
        const ApiClient client = createApiClient(server.baseUrl());
        // The keys are deliberately not in alphabetical order: sorted, isReducingBalance would
        // come first and rate last.
        const Json body = {{"rate", 0.07}, {"name", "Standard"}, {"isReducingBalance", true}};

        QVERIFY(vorimo::test::await(client.post("/v1/rates/3", body)).ok());
        QVERIFY(vorimo::test::await(client.put("/v1/rates/3", body)).ok());
        QVERIFY(vorimo::test::await(client.del("/v1/rates/3")).ok());
        QVERIFY(vorimo::test::await(client.post("/v1/rates/3")).ok());

        const auto& log = server.requests();
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[0].method, QByteArray("POST"));
        QCOMPARE(log[0].header("Content-Type"), QByteArray("application/json"));
        // Compared as text, so the order of the keys, the absence of blanks and the form of the
        // number 0.07 are all checked.
        QCOMPARE(log[0].body, QByteArray("{\"rate\":0.07,\"name\":\"Standard\",\"isReducingBalance\":true}"));
        QCOMPARE(log[1].method, QByteArray("PUT"));
        QVERIFY(log[1].json == body);
        QCOMPARE(log[2].method, QByteArray("DELETE"));
        QVERIFY(log[2].body.isEmpty());
        QCOMPARE(log[3].method, QByteArray("POST"));
        // The same helper as in the first call, but without a body argument: nothing may be sent,
        // not even an empty object.
        QVERIFY(log[3].body.isEmpty());
    }

    // The content type decides how an answer is read, and an answer that cannot be parsed is no
    // failure. Each row gives the bytes sent and the compact JSON text of what the caller should
    // find in body.
    void decodesAnswersByContentType_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("decoded"); // compact JSON of the decoded answer
        // The charset parameter after the type must not stop the answer from being parsed, and b
        // stays ahead of a as the server sent them. The envelope is still whole at this level;
        // ApiEnvelope::unwrap takes it apart later.
        QTest::newRow("envelope") << QByteArray("application/json; charset=utf-8")
                                  << QByteArray("{\"success\":true,\"data\":{\"b\":1,\"a\":2}}")
                                  << QByteArray("{\"success\":true,\"data\":{\"b\":1,\"a\":2}}");
        QTest::newRow("bare list") << QByteArray("application/json") << QByteArray("[1,2]")
                                   << QByteArray("[1,2]");
        // The same bytes as in the row above, but declared as text: they become a JSON string,
        // whose dump has quotes around it, and not a list of two numbers.
        QTest::newRow("text") << QByteArray("text/plain") << QByteArray("[1,2]") << QByteArray("\"[1,2]\"");
        // Text that claims to be JSON but does not parse is handed over as a string, and the call
        // still counts as successful.
        QTest::newRow("broken JSON") << QByteArray("application/json") << QByteArray("{oops")
                                     << QByteArray("\"{oops\"");
        // An empty body is read as JSON null, although an empty text is not valid JSON.
        QTest::newRow("empty") << QByteArray("application/json") << QByteArray() << QByteArray("null");
    }
    void decodesAnswersByContentType() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, decoded);
        FakeApiServer server;
        server.on("GET", "/v1/x", FakeReply::bytes(body, contentType));
        const auto outcome = vorimo::test::await(createApiClient(server.baseUrl()).get("/v1/x"));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->status, 200);
        // The dump shows the type as well as the content: a list prints as [1,2], a string with
        // the same characters prints with quotes.
        QCOMPARE(QByteArray::fromStdString(outcome.value->body.dump()), decoded);
    }

    void rawBytesAnswerWithHeaders() {
        FakeApiServer server;
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end: 8 characters of text and 3 binary bytes make 11.
        const QByteArray pdf("%PDF-1.4\x00\x01\x02", 11);
        // The bytes are declared as JSON on purpose, to show that rawBytes wins over the content
        // type and that no parsing is tried.
        server.on("GET", "/v1/documents/7/download",
                  FakeReply::bytes(pdf, "application/json")
                      .withHeader("Content-Disposition", "attachment; filename=\"minutes.pdf\""));
        RequestOptions options;
        options.rawBytes = true;
        const auto outcome = vorimo::test::await(
            createApiClient(server.baseUrl()).get("/v1/documents/7/download", {}, options));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->bytes, pdf);
        // With rawBytes the answer is delivered in bytes alone; body stays null instead of holding
        // a second reading of it.
        QVERIFY(outcome.value->body.is_null());
        // Asked for in lower case while the server sent capitals, so the lookup must ignore case,
        // as HTTP header names do.
        QCOMPARE(outcome.value->header("content-disposition"),
                 QByteArray("attachment; filename=\"minutes.pdf\""));
    }

    void sendsMultipartInOrder() {
        FakeApiServer server;
        server.on("POST", "/v1/documents", FakeReply::success());
        MultipartForm form;
        // A zero byte and a byte that is not valid UTF-8 show that file data passes through
        // unchanged. The length 9 counts these two and the 7 characters after them.
        const QByteArray bytes("\x00\xff binary", 9);
        form.addFile("file", "minutes.pdf", bytes, "application/pdf")
            .addInteger("categoryId", 4)
            .addText("title", "Minutes – June")
            .addFlag("isConfidential", false)
            .addNumber("amount", 12.5)
            .addNumber("total", 100000.0);

        QVERIFY(
            vorimo::test::await(createApiClient(server.baseUrl()).postMultipart("/v1/documents", form)).ok());

        const RecordedRequest& seen = server.requests().at(0);
        // Only the start is compared, since the boundary is not known to the test. It also shows
        // that a form replaces the JSON content type that other requests carry.
        QVERIFY(seen.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(seen.parts.size(), 6);
        QCOMPARE(seen.parts[0].name, QString("file"));
        QCOMPARE(seen.parts[0].fileName, std::optional<QString>("minutes.pdf"));
        QCOMPARE(seen.parts[0].contentType, QByteArray("application/pdf"));
        QCOMPARE(seen.parts[0].data, bytes);
        const QStringList names = {"file", "categoryId", "title", "isConfidential", "amount", "total"};
        // The first entry just keeps the indexes in line with the parts. The amounts show the
        // number format: 12.5 stays as it is, and 100000.0 keeps its decimal place and gets no
        // exponent, while addInteger writes a bare 4.
        const QList<QByteArray> values = {bytes, "4", "Minutes – June", "false", "12.5", "100000.0"};
        // Starts at 1 because part 0 is the file, checked above; the other parts must have no file
        // name, or a server would take them for uploads.
        for (int i = 1; i < 6; ++i) {
            QCOMPARE(seen.parts[i].name, names[i]);
            QCOMPARE(seen.parts[i].data, values[i]);
            QVERIFY(!seen.parts[i].fileName);
        }
    }

    // The file name is placed inside a quoted header value, so characters that could end the value
    // or the line need care. Quotes and backslashes must survive the trip, while line breaks are
    // removed.
    void fileNameCannotBreakTheHeader_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("received");
        QTest::newRow("quote") << "a\"b.pdf"
                               << "a\"b.pdf";
        QTest::newRow("backslash") << "C:\\docs\\x.pdf"
                                   << "C:\\docs\\x.pdf";
        // If the quote were sent as it is, the file name would end at x.pdf and a second name
        // parameter would follow, renaming the part.
        QTest::newRow("injection") << "x.pdf\"; name=\"evil"
                                   << "x.pdf\"; name=\"evil";
        // Both line breaks disappear and the rest is joined up. Had they been kept, the text
        // between them would have become a header line of its own.
        QTest::newRow("line breaks") << "a\r\nContent-Type: text/html\r\n.pdf"
                                     << "aContent-Type: text/html.pdf";
    }
    void fileNameCannotBreakTheHeader() {
        QFETCH(QString, fileName);
        QFETCH(QString, received);
        FakeApiServer server;
        server.on("POST", "/v1/documents", FakeReply::success());
        MultipartForm form;
        // No content type is passed for the file, so the test also covers the default,
        // application/octet-stream.
        form.addFile("file", fileName, "data").addText("title", "t");

        QVERIFY(
            vorimo::test::await(createApiClient(server.baseUrl()).postMultipart("/v1/documents", form)).ok());

        const auto& parts = server.requests().at(0).parts;
        // Two parts with the right name and data show that the header was read to its proper end
        // and that the file name did not disturb the part after it.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QString("file"));
        QCOMPARE(parts[0].fileName, std::optional<QString>(received));
        QCOMPARE(parts[0].contentType, QByteArray("application/octet-stream"));
        QCOMPARE(parts[0].data, QByteArray("data"));
    }

    // The client fetches a CSRF token only for a POST to one of a fixed set of paths. The rows
    // with false mark the edges of that rule: another method, a neighbouring path, a longer path
    // and a different case of letters.
    void csrfTokenBeforeProtectedPosts_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fetches");
        QTest::newRow("login") << QByteArray("POST") << "/v1/auth/login" << true;
        QTest::newRow("google") << QByteArray("POST") << "/v1/auth/google" << true;
        QTest::newRow("register") << QByteArray("POST") << "/v1/auth/register" << true;
        QTest::newRow("verify-email") << QByteArray("POST") << "/v1/auth/verify-email" << true;
        QTest::newRow("resend-code") << QByteArray("POST") << "/v1/auth/resend-code" << true;
        QTest::newRow("forgot-password") << QByteArray("POST") << "/v1/auth/forgot-password" << true;
        QTest::newRow("reset-password") << QByteArray("POST") << "/v1/auth/reset-password" << true;
        QTest::newRow("otp/verify") << QByteArray("POST") << "/v1/auth/otp/verify" << true;
        QTest::newRow("password/reset") << QByteArray("POST") << "/v1/auth/password/reset" << true;
        QTest::newRow("GET login") << QByteArray("GET") << "/v1/auth/login" << false;
        QTest::newRow("PUT login") << QByteArray("PUT") << "/v1/auth/login" << false;
        QTest::newRow("logout") << QByteArray("POST") << "/v1/auth/logout" << false;
        QTest::newRow("change-password") << QByteArray("POST") << "/v1/auth/change-password" << false;
        // A path that merely begins with a protected one does not count, so the match is on the
        // whole path and not on a prefix.
        QTest::newRow("login with suffix") << QByteArray("POST") << "/v1/auth/login/extra" << false;
        QTest::newRow("case differs") << QByteArray("POST") << "/v1/auth/Login" << false;
    }
    void csrfTokenBeforeProtectedPosts() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, fetches);
        FakeApiServer server;
        server.on("*", path, FakeReply::success());
        const ApiClient client = createApiClient(server.baseUrl(), withToken(QString("tok")));
        ApiRequest request;
        request.method = method;
        request.path = path;
        if (method != "GET")
            request.body = Json{{"email", "a@b.c"}};

        QVERIFY(vorimo::test::await(client.send(request)).ok());

        const auto& log = server.requests();
        // A protected POST leaves two entries in the log, the token fetch and then the POST
        // itself; any other request leaves one.
        QCOMPARE(log.size(), fetches ? 2 : 1);
        QCOMPARE(log.last().path, path);
        QCOMPARE(log.last().hasHeader("X-CSRF-Token"), fetches);
        // Without a fetch the first entry is the request itself, so the checks on the token
        // request below would not apply.
        if (!fetches)
            return;
        const RecordedRequest& csrf = log.first();
        QCOMPARE(csrf.method, QByteArray("GET"));
        QCOMPARE(csrf.path, QString("/v1/auth/csrf"));
        QCOMPARE(csrf.header("Accept"), QByteArray("application/json"));
        // The fetch goes out without the bearer token and without X-Client, although this client
        // has a token and sends both with the POST that follows.
        QVERIFY(!csrf.hasHeader("Authorization"));
        QVERIFY(!csrf.hasHeader("X-Client"));
        // The server numbers the tokens it issues, so the first one from a fresh server is csrf-1.
        QCOMPARE(log.last().header("X-CSRF-Token"), QByteArray("csrf-1"));
        QCOMPARE(log.last().header("Authorization"), QByteArray("Bearer tok"));
    }

    void everyProtectedPostFetchesItsOwnToken() {
        FakeApiServer server;
        server.on("POST", "/v1/auth/login", FakeReply::success());
        const ApiClient client = createApiClient(server.baseUrl());
        // Both in flight at once.
        auto first = client.post("/v1/auth/login", Json::object());
        // Started before the first is awaited, so a token kept or shared between calls would show
        // up as a single fetch or a repeated value.
        auto second = client.post("/v1/auth/login", Json::object());
        QVERIFY(vorimo::test::await(std::move(first)).ok());
        QVERIFY(vorimo::test::await(std::move(second)).ok());

        // Two issued tokens mean that the second POST made its own fetch instead of waiting for
        // the result of the first.
        QCOMPARE(server.issuedCsrfTokens().size(), 2);
        QSet<QByteArray> sent;
        for (const RecordedRequest& r : server.requestsTo("/v1/auth/login"))
            sent.insert(r.header("X-CSRF-Token"));
        // Compared as a set because the two calls overlap and either may get the first token; what
        // matters is that both tokens were used.
        QCOMPARE(sent, (QSet<QByteArray>{"csrf-1", "csrf-2"}));
    }

    // The token is a best effort: a wrong type, an error status, an unreadable answer, a dropped
    // connection or silence may cost the header, but not the login itself.
    void csrfFailureNeverFailsThePost_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("token is a number") << int(test::CsrfMode::NumberToken);
        QTest::newRow("404") << int(test::CsrfMode::NotFound);
        QTest::newRow("500") << int(test::CsrfMode::ServerError);
        QTest::newRow("not JSON") << int(test::CsrfMode::NotJson);
        QTest::newRow("connection dropped") << int(test::CsrfMode::Drop);
        QTest::newRow("no answer") << int(test::CsrfMode::NeverAnswer);
    }
    void csrfFailureNeverFailsThePost() {
        QFETCH(int, mode);
        FakeApiServer server;
        server.setCsrfMode(test::CsrfMode(mode));
        server.on("POST", "/v1/auth/login", FakeReply::success(Json{{"token", "t"}}));
        ApiClientOptions options;
        // Short limits of their own for the token fetch. Without one, the row in which the server
        // stays silent would hold back the POST, since it waits for the fetch to end.
        options.csrfTimeouts = {std::chrono::milliseconds(2000), std::chrono::milliseconds(0),
                                std::chrono::milliseconds(150)};
        const auto outcome = vorimo::test::await(
            createApiClient(server.baseUrl(), options).post("/v1/auth/login", Json::object()));

        QVERIFY(outcome.ok());
        const auto posts = server.requestsTo("/v1/auth/login");
        // The POST must arrive exactly once, so a failed fetch leads neither to a lost nor to a
        // repeated login.
        QCOMPARE(posts.size(), 1);
        QVERIFY(!posts[0].hasHeader("X-CSRF-Token"));
        // Proves that the fetch was really tried, as a client that skipped it would pass the
        // checks above. The number of tries is left open.
        QVERIFY(!server.requestsTo("/v1/auth/csrf").isEmpty());
    }

    void csrfUnreachableServerStillSendsThePost() {
        // Nothing listens: the fetch fails, the post is still made (and fails on its own).
        quint16 port = 0;
        {
            // Lives only to the end of this block. The port number outlasts it and then points at
            // a place where the server has stopped listening.
            FakeApiServer gone;
            port = gone.port();
        }
        const auto outcome = vorimo::test::await(createApiClient(QString("http://127.0.0.1:%1/api").arg(port))
                                                     .post("/v1/auth/login", Json::object()));
        const auto error = apiError(outcome);
        QVERIFY(error);
        // The error is the POST's own connection failure, with no answer from a server behind it.
        QVERIFY(error->network());
    }

    // The hook fires for a 401 on a client that was given a token, and for nothing else in this
    // table. A 401 without a token means there was no session to end, and a 403 leaves the session
    // valid.
    void unauthorizedHook_data() {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("calls");
        QTest::newRow("401 with token") << std::optional<QString>("t") << 401 << 1;
        // Here an empty token counts as present, unlike in defaultHeadersAndBearer, where it
        // produces no header. The hook depends on whether the optional holds a value, not on its
        // text.
        QTest::newRow("401 with empty token") << std::optional<QString>(QString()) << 401 << 1;
        QTest::newRow("401 without token") << std::optional<QString>() << 401 << 0;
        QTest::newRow("403 with token") << std::optional<QString>("t") << 403 << 0;
    }
    void unauthorizedHook() {
        QFETCH(std::optional<QString>, token);
        QFETCH(int, status);
        QFETCH(int, calls);
        FakeApiServer server;
        server.on("GET", "/v1/me/summary", FakeReply::failure(QString("Token expired"), status));
        QStringList events;
        ApiClientOptions options;
        options.token = token;
        // Writes into the same list as the coroutine below, so the list shows the order of events
        // as well as their number.
        options.onUnauthorized = [&events] { events << "hook"; };
        const ApiClient client = createApiClient(server.baseUrl(), options);

        // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
        // named variable that lives until await has returned. Calling a temporary lambda here
        // could leave the coroutine with dangling captures.
        auto call = [&]() -> QCoro::Task<void> {
            try {
                co_await client.get("/v1/me/summary");
            } catch (const TransportFailure&) {
                events << "caller";
                // Thrown again so that the outcome holds the failure for apiError below;
                // swallowing it would make the call look successful.
                throw;
            }
        };
        const auto outcome = vorimo::test::await(call());

        // The hook has to run before the caller sees the exception. With a token and a 401 the
        // list is hook, caller; in the rows with 0 calls it is caller alone.
        QStringList expected;
        for (int i = 0; i < calls; ++i)
            expected << "hook";
        expected << "caller";
        QCOMPARE(events, expected);
        const auto error = apiError(outcome);
        QVERIFY(error);
        QCOMPARE(error->statusCode(), std::optional<int>(status));
        QCOMPARE(error->unauthorized(), status == 401);
    }

    void hookWithoutTokenIsIndependent() {
        // A token without a hook is fine too: the failure still reaches the caller.
        FakeApiServer server;
        server.on("GET", "/v1/x", FakeReply::empty(401));
        const auto error =
            apiError(vorimo::test::await(createApiClient(server.baseUrl(), withToken("t")).get("/v1/x")));
        QVERIFY(error);
        QVERIFY(error->unauthorized());
        // The answer has no body and so no message from the server, which leaves the fixed text
        // for an expired session.
        QCOMPARE(error->message(), QString("Your session has expired. Please sign in again."));
    }

    void keepsNoCookies() {
        FakeApiServer server;
        // Path=/ makes the cookie valid for the second path too, so a client with a cookie store
        // would send it back there.
        server.on("GET", "/v1/a", FakeReply::success().withHeader("Set-Cookie", "sid=abc; Path=/"));
        server.on("GET", "/v1/b", FakeReply::success());
        const ApiClient client = createApiClient(server.baseUrl());
        // Both calls use the same client, one after the other, so the cookie has arrived before
        // the second request is made.
        QVERIFY(vorimo::test::await(client.get("/v1/a")).ok());
        QVERIFY(vorimo::test::await(client.get("/v1/b")).ok());
        QVERIFY(!server.requests().at(1).hasHeader("Cookie"));
    }

    void followsRedirectsWithinTheOrigin() {
        FakeApiServer server;
        // The target is resolved against the origin and not against the client's base, so it needs
        // the /api prefix that the route below leaves out.
        server.on("GET", "/v1/old", FakeReply::redirect("/api/v1/new"));
        server.on("GET", "/v1/new", FakeReply::success(Json{{"moved", true}}));
        const auto outcome =
            vorimo::test::await(createApiClient(server.baseUrl(), withToken("t")).get("/v1/old"));
        QVERIFY(outcome.ok());
        QVERIFY(ApiEnvelope::unwrap(*outcome.value) == (Json{{"moved", true}}));
        const auto moved = server.requestsTo("/v1/new");
        QCOMPARE(moved.size(), 1);
        // The token goes along to the new place, which is acceptable because the origin stays the
        // same.
        QCOMPARE(moved[0].header("Authorization"), QByteArray("Bearer t"));
    }

    void neverFollowsRedirectsToAnotherOrigin() {
        FakeApiServer server;
        // A second server has another port, and that alone makes it another origin, even on the
        // same host.
        FakeApiServer elsewhere;
        elsewhere.on("GET", "/v1/steal", FakeReply::success());
        server.on("GET", "/v1/old", FakeReply::redirect((elsewhere.baseUrl() + "/v1/steal").toUtf8()));
        const auto outcome =
            vorimo::test::await(createApiClient(server.baseUrl(), withToken("t")).get("/v1/old"));
        const auto error = apiError(outcome);
        QVERIFY(error);
        // The redirect answer itself becomes the failure, with its own status. It is not a network
        // error, since the server did answer.
        QCOMPARE(error->statusCode(), std::optional<int>(302));
        QVERIFY(!error->network());
        // Not even a request without the token may reach the other server.
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // A write answered 307 or 308 within the origin was not acted on: it goes to the new place
    // once, with its body, and lands there once; a multipart upload as well.
    void writesFollowATemporaryOrPermanentRedirectWithinTheOrigin_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("multipart");
        for (const int status : {307, 308}) {
            QTest::addRow("POST, %d", status) << QByteArray("POST") << status << false;
            QTest::addRow("PUT, %d", status) << QByteArray("PUT") << status << false;
            QTest::addRow("DELETE, %d", status) << QByteArray("DELETE") << status << false;
            QTest::addRow("multipart POST, %d", status) << QByteArray("POST") << status << true;
        }
    }
    void writesFollowATemporaryOrPermanentRedirectWithinTheOrigin() {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(bool, multipart);
        FakeApiServer server;
        // The old and the new place differ in version, so the log can tell the first attempt from
        // the one that landed.
        server.on(method, "/v1/contributions", FakeReply::redirect("/api/v2/contributions", status));
        server.on(method, "/v2/contributions", FakeReply::success(Json{{"landed", true}}));
        const ApiClient client = createApiClient(server.baseUrl(), withToken("t"));
        const Json body{{"memberId", 4}, {"amount", 2500.0}};
        // The lambda is called on the spot and returns a task of the same type for both kinds of
        // request. The form and the request are locals of it, so they are moved into the call
        // before the lambda ends.
        QCoro::Task<ApiResponse> task = [&] {
            if (multipart) {
                MultipartForm form;
                form.addText(QStringLiteral("title"), QStringLiteral("Minutes"));
                form.addFile(QStringLiteral("file"), QStringLiteral("m.pdf"), QByteArray("%PDF-1.4 tiny"));
                return client.postMultipart("/v1/contributions", std::move(form));
            }
            ApiRequest request;
            request.method = method;
            request.path = "/v1/contributions";
            if (method != "DELETE")
                request.body = body;
            return client.send(std::move(request));
        }();
        const auto outcome = vorimo::test::await(std::move(task));
        // The message expression asks apiError for a value first, because reading through an empty
        // optional would be undefined when the call succeeded.
        QVERIFY2(outcome.ok(), qPrintable(apiError(outcome) ? apiError(outcome)->message() : QString()));
        QVERIFY(ApiEnvelope::unwrap(*outcome.value) == (Json{{"landed", true}}));
        const auto moved = server.requestsTo("/v1/contributions");
        QCOMPARE(moved.size(), 1);
        const auto landed = server.requestsTo("/v2/contributions");
        QCOMPARE(landed.size(), 1);
        QCOMPARE(landed[0].method, method);
        QCOMPARE(landed[0].header("Authorization"), QByteArray("Bearer t"));
        // Compared byte for byte with the first attempt. For a form this includes the boundary,
        // which must also agree with the one in the content type checked next.
        QCOMPARE(landed[0].body, moved[0].body);
        QCOMPARE(landed[0].header("Content-Type"), moved[0].header("Content-Type"));
        if (multipart) {
            QCOMPARE(landed[0].parts.size(), 2);
            // Reading the parts again at the new place shows that the form is still complete there
            // and not just equal in its raw bytes.
            QCOMPARE(landed[0].parts.at(1).data, QByteArray("%PDF-1.4 tiny"));
        } else if (method != "DELETE") {
            QCOMPARE(landed[0].json.dump(), body.dump());
        }
    }

    // Only one such step is taken: a write moved again fails, having landed nowhere.
    void aWriteFollowsOneRedirectOnly() {
        FakeApiServer server;
        // The chain is a to b by 307, then b to c by 308. The first step is taken, the second ends
        // the call, and c would have answered with success had it been asked.
        server.on("POST", "/v1/a", FakeReply::redirect("/api/v1/b", 307));
        server.on("POST", "/v1/b", FakeReply::redirect("/api/v1/c", 308));
        server.on("POST", "/v1/c", FakeReply::success());
        const auto outcome = vorimo::test::await(
            createApiClient(server.baseUrl(), withToken("t")).post("/v1/a", Json{{"amount", 1.0}}));
        const auto error = apiError(outcome);
        QVERIFY(error);
        // The status comes from the last answer received, the 308 of b, not from the 307 that was
        // followed.
        QCOMPARE(error->statusCode(), std::optional<int>(308));
        QVERIFY(server.requestsTo("/v1/c").isEmpty());
        QCOMPARE(server.requestsTo("/v1/a").size(), 1);
        QCOMPARE(server.requestsTo("/v1/b").size(), 1);
    }

    // A write moved to another origin is not sent there (the token would go with it), whatever the
    // status; one moved by 301, 302 or 303 within the origin is asked for there as a GET, never
    // sent again as a write.
    void writesRedirectedElsewhereOrBySeeOtherStayUnsent_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("otherOrigin");
        // All five statuses are tried for another origin, since not even 307 and 308, which are
        // followed within the origin, may lead out of it.
        for (const int status : {301, 302, 303, 307, 308})
            QTest::addRow("another origin, %d", status) << status << true;
        for (const int status : {301, 302, 303})
            QTest::addRow("the same origin, %d", status) << status << false;
    }
    void writesRedirectedElsewhereOrBySeeOtherStayUnsent() {
        QFETCH(int, status);
        QFETCH(bool, otherOrigin);
        FakeApiServer server;
        FakeApiServer elsewhere;
        elsewhere.on("*", "/v1/contributions", FakeReply::success());
        // The new place answers GET and POST alike, with different data. A POST sent again by
        // mistake would therefore land and be caught by the method check, instead of failing for
        // lack of a route.
        server.on("GET", "/v2/contributions", FakeReply::success(Json{{"read", true}}));
        server.on("POST", "/v2/contributions", FakeReply::success(Json{{"landed", true}}));
        // A full address for the other server, a path alone for the same one; the second form
        // covers redirects that name no host.
        const QString target =
            otherOrigin ? elsewhere.baseUrl() + "/v1/contributions" : QStringLiteral("/api/v2/contributions");
        server.on("POST", "/v1/contributions", FakeReply::redirect(target.toUtf8(), status));
        const auto outcome = vorimo::test::await(createApiClient(server.baseUrl(), withToken("t"))
                                                     .post("/v1/contributions", Json{{"amount", 1.0}}));
        QVERIFY(elsewhere.requests().isEmpty());
        // Holds in both cases: the write is sent to its first address once and is not tried again
        // after the redirect.
        QCOMPARE(server.requestsTo("/v1/contributions").size(), 1);
        if (otherOrigin) {
            const auto error = apiError(outcome);
            QVERIFY(error);
            QCOMPARE(error->statusCode(), std::optional<int>(status));
            QVERIFY(!error->network());
            return;
        }
        const auto moved = server.requestsTo("/v2/contributions");
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved[0].method, QByteArray("GET"));
        // The amount must not travel with the GET; the method changes and the body is dropped.
        QVERIFY(moved[0].body.isEmpty());
    }

    // A redirect that ends a call is marked with where it led: another origin (never followed),
    // or within the origin one more than the call follows (a GET's loop, a write moved twice, a
    // 301, 302 or 303 the call takes no GET for). The place pointed at is never asked.
    void aRedirectThatEndsTheCallIsMarked_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("otherOrigin");
        QTest::addColumn<bool>("twice"); // the first place within the origin redirects again
        QTest::addColumn<bool>("getAfterRedirect");
        // Stored as int and cast back in the comparison, so the enum needs no meta type or
        // printing support of its own.
        QTest::addColumn<int>("mark"); // TransportError::Redirect
        using R = TransportError::Redirect;
        for (const int status : {301, 302, 303, 307, 308}) {
            QTest::addRow("GET, %d elsewhere", status)
                << QByteArray("GET") << status << true << false << true << int(R::OtherOrigin);
            // The two places point at each other, so a GET goes round until the client stops
            // following; the call ends with a redirect still within the origin.
            QTest::addRow("GET, %d in a loop", status)
                << QByteArray("GET") << status << false << true << true << int(R::SameOrigin);
            QTest::addRow("POST, %d elsewhere", status)
                << QByteArray("POST") << status << true << false << true << int(R::OtherOrigin);
        }
        // The first step is taken as a write, and the redirect met at the second place ends the
        // call. 301 to 303 are left out because they would turn the POST into a GET.
        for (const int status : {307, 308})
            QTest::addRow("POST, %d twice", status)
                << QByteArray("POST") << status << false << true << true << int(R::SameOrigin);
        // With getAfterRedirect off, the client may not turn the POST into a GET, so the very
        // first redirect already ends the call.
        for (const int status : {301, 302, 303})
            QTest::addRow("POST, %d, taking no GET for it", status)
                << QByteArray("POST") << status << false << false << false << int(R::SameOrigin);
    }
    void aRedirectThatEndsTheCallIsMarked() {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(bool, otherOrigin);
        QFETCH(bool, twice);
        QFETCH(bool, getAfterRedirect);
        QFETCH(int, mark);
        FakeApiServer server;
        FakeApiServer elsewhere;
        // Both targets would answer with success, so a redirect followed by mistake makes the call
        // succeed and the check for a failure stops the test.
        elsewhere.on("*", "/v1/target", FakeReply::success());
        server.on("*", "/v1/target", FakeReply::success());
        // Picks where the first redirect leads: to the other server, to a second redirect, or
        // straight to the target on the same server.
        const QByteArray first = otherOrigin ? (elsewhere.baseUrl() + "/v1/target").toUtf8()
                                 : twice     ? QByteArray("/api/v1/again")
                                             : QByteArray("/api/v1/target");
        server.on(method, "/v1/start", FakeReply::redirect(first, status));
        // Leads back to the start and closes the loop for GET. A POST does not get that far, as it
        // stops at this answer.
        server.on("*", "/v1/again", FakeReply::redirect("/api/v1/start", status));
        ApiRequest request;
        request.method = method;
        request.path = "/v1/start";
        if (method != "GET")
            request.body = Json{{"amount", 1.0}};
        request.options.getAfterRedirect = getAfterRedirect;
        const auto outcome =
            vorimo::test::await(createApiClient(server.baseUrl(), withToken("t")).send(std::move(request)));
        // The mark sits on the TransportError inside the failure, so the exception is read
        // directly here instead of through apiError.
        const auto* failure = vorimo::test::errorAs<TransportFailure>(outcome);
        QVERIFY(failure);
        QVERIFY(failure->error().status);
        QVERIFY(*failure->error().status >= 301 && *failure->error().status <= 308);
        QCOMPARE(int(failure->error().redirect), mark);
        QVERIFY(elsewhere.requests().isEmpty());
        QVERIFY(server.requestsTo("/v1/target").isEmpty());
    }

    // Any other failure carries no redirect mark.
    void aFailureThatIsNoRedirectIsNotMarked() {
        FakeApiServer server;
        server.on("POST", "/v1/start", FakeReply::failure(QStringLiteral("No."), 404));
        const auto outcome =
            vorimo::test::await(createApiClient(server.baseUrl()).post("/v1/start", Json{{"amount", 1.0}}));
        const auto* failure = vorimo::test::errorAs<TransportFailure>(outcome);
        QVERIFY(failure);
        // The status is set just as it is for a redirect, so code that wants to know about
        // redirects has to read the mark and not merely whether a status is there.
        QCOMPARE(failure->error().status, std::optional<int>(404));
        QCOMPARE(int(failure->error().redirect), int(TransportError::Redirect::None));
    }

    // A write's total limit spans the redirect it follows: the place pointed at has what is left,
    // not a limit of its own. Each hop alone takes well under the limit; together they do not.
    void aWritesTotalLimitSpansItsRedirect_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("307") << 307;
        QTest::newRow("308") << 308;
    }
    void aWritesTotalLimitSpansItsRedirect() {
        QFETCH(int, status);
        FakeApiServer server;
        // About a second each: 50 bytes, one each 20 ms.
        FakeReply moved = FakeReply::redirect("/api/v1/b", status);
        // Sent one byte at a time, 50 bytes at 20 ms take about 1000 ms, so the redirect answer
        // alone uses up two thirds of the limit.
        moved.body = QByteArray(50, ' ');
        moved.trickle = std::chrono::milliseconds(20);
        server.on("POST", "/v1/a", moved);
        FakeReply slow = FakeReply::success(Json{{"ok", true}});
        slow.trickle = std::chrono::milliseconds(20);
        server.on("POST", "/v1/b", slow);
        RequestOptions options;
        // After the first hop some 500 ms of the 1500 remain. A limit that began anew at the
        // second place would let the call succeed, which is what the test must catch.
        options.totalTimeout = std::chrono::milliseconds(1500);
        const auto outcome = vorimo::test::await(
            createApiClient(server.baseUrl(), withToken("t")).post("/v1/a", Json{{"amount", 1.0}}, options));
        const auto error = apiError(outcome);
        QVERIFY2(error, "the write took longer than its limit and still succeeded");
        // The caller sees an ordinary timeout, with nothing to suggest that a redirect was
        // involved.
        QCOMPARE(error->message(), ApiException::kTimeoutMessage);
        // Zero is allowed as well, since the limit may run out before the second request is made;
        // two would mean that the write was repeated.
        QVERIFY(server.requestsTo("/v1/b").size() <= 1);
    }

    void aRequestOutlivesItsClient() {
        FakeApiServer server;
        // Holds the request open without an answer until answerPending is called, which gives the
        // client time to disappear in between.
        server.defer("GET", "/v1/slow");
        QCoro::Task<ApiResponse> task = [&] {
            // Destroyed when the lambda returns, while the task lives on. The request must
            // therefore own or share whatever it still needs and may not refer back to the client.
            const ApiClient client = createApiClient(server.baseUrl(), withToken("t"));
            return client.get("/v1/slow");
        }();
        // Waits until the request has reached the server; answering earlier would find nothing
        // pending. The client is already gone at this point.
        VORIMO_TRY_COMPARE(server.pendingCount(), 1);
        QVERIFY(server.answerPending(FakeReply::success(Json{{"ok", true}})));
        const auto outcome = vorimo::test::await(std::move(task));
        QVERIFY(outcome.ok());
        QVERIFY(ApiEnvelope::unwrap(*outcome.value) == (Json{{"ok", true}}));
    }
};

// Provides a main function with an event loop but without a GUI, which the network code needs to
// make progress. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestApiClient)
#include "TestApiClient.moc"
