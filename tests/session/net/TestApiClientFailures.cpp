/*
 * Runs API client calls against local servers and checks what a failed call turns into: the raw
 * TransportError and the ApiException made from it. A FakeApiServer supplies chosen replies, held
 * answers or dropped connections, while a SilentTcpServer stands for a peer that never reads or
 * replies. Most tests pass their call through failureOf, then compare the kind of failure, the
 * sentence shown to the user, the status and the network flag. Timeout tests make the limit under
 * test short and leave the others at seconds, so the reported kind tells which phase ran out.
 */
#include "data/errors/ApiException.h"
#include "session/net/ApiClient.h"
#include "session/net/CancelToken.h"
#include "support/AwaitTask.h"
#include "support/ColumnMetaTypes.h"
#include "support/DeepJson.h"
#include "support/session/FakeApiServer.h"
#include "support/session/SilentTcpServer.h"

#include <QTest>
#include <QTimer>

using namespace vorimo;
using namespace std::chrono_literals;
using vorimo::test::FakeApiServer;
using vorimo::test::FakeReply;
using vorimo::test::SilentTcpServer;

namespace {

// These sentences are compared word for word, so rewording a message in the exception conversion
// means changing it here as well. Connect, send and receive timeouts share kTimeout, which is why
// the timeout tests look at the raw kind too.
const QString kTimeout = "The server took too long to respond. Please try again.";
const QString kOffline = "Can't reach the Vorimo server. Check your internet connection.";
const QString kCancelled = "Request cancelled.";
const QString kGeneric = "Something went wrong. Please try again.";

// Runs the call and turns its failure into the ApiException a caller would make of it.
std::optional<ApiException> failureOf(QCoro::Task<ApiResponse> call, TransportError* raw = nullptr) {
    const auto outcome = vorimo::test::await(std::move(call));
    // An empty result means the call succeeded or threw something other than a TransportFailure.
    // Callers check the optional first, so both cases fail the test before anything is
    // dereferenced.
    if (outcome.ok())
        return std::nullopt;
    // The outcome stores its failure as an exception pointer, and rethrowing it is how the
    // concrete type is recovered.
    try {
        std::rethrow_exception(outcome.error);
    } catch (const TransportFailure& failure) {
        // Filled in for a TransportFailure alone; otherwise the caller's object keeps the value it
        // was constructed with.
        if (raw)
            *raw = failure.error();
        return ApiException::fromTransportError(failure.error());
    } catch (...) {
    }
    return std::nullopt;
}

// The three limits have the same type, so swapped arguments still compile. The order is connect,
// send, receive: scaled(5s, 300ms, 5s) shortens the send limit.
ApiClientOptions scaled(std::chrono::milliseconds connect, std::chrono::milliseconds send,
                        std::chrono::milliseconds receive) {
    ApiClientOptions options;
    options.timeouts = {connect, send, receive};
    return options;
}

// With the default null the "data" key is left out of the body altogether, instead of being sent
// as null.
Json failureEnvelope(const char* message, const Json& data = nullptr) {
    Json body = {{"success", false}, {"message", message}};
    if (!data.is_null())
        body["data"] = data;
    return body;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for its
// namesake. The tests create their own servers and clients, so they share no state and can be run
// singly.
class TestApiClientFailures final : public QObject {
    Q_OBJECT

private slots:
    // Statuses outside 200 to 299 over real replies, through ApiException::fromTransportError.
    void statusToMessage_data() {
        // Names and types here have to match the QFETCH lines in statusToMessage, because Qt looks
        // columns up by name and checks their type at run time.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("unauthorized");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<bool>("hasData");
        const std::optional<QString> none;
        // These two lengths sit on either side of the limit for using a plain text body as the
        // message: 299 characters are shown as they are, 300 give way to the fixed sentence for
        // the status.
        const QByteArray text299(299, 'x');
        const QByteArray text300(300, 'x');

        QTest::newRow("404 trimmed message") << FakeReply::json(failureEnvelope("  Member gone  "), 404)
                                             << "Member gone" << 404 << false << none << false;
        QTest::newRow("404 without body")
            << FakeReply::empty(404) << "Not found." << 404 << false << none << false;
        // The empty "message" and the numeric "Message" are both passed over, so the text comes
        // from "error".
        QTest::newRow("400 falls back to error")
            << FakeReply::json(Json{{"message", ""}, {"Message", 5}, {"error", "Bad request"}}, 400)
            << "Bad request" << 400 << false << none << false;
        QTest::newRow("400 without message")
            << FakeReply::json(Json::object(), 400) << "Please check the details and try again." << 400
            << false << none << false;
        QTest::newRow("403 with code")
            << FakeReply::json(
                   failureEnvelope("Verify your e-mail first.", Json{{"code", "email_unverified"}}), 403)
            << "Verify your e-mail first." << 403 << false << std::optional<QString>("email_unverified")
            << true;
        QTest::newRow("403 without body")
            << FakeReply::empty(403) << "You don't have permission to do that. Ask your group administrator."
            << 403 << false << none << false;
        // The code arrives as the number 7 and is expected as the string "7".
        QTest::newRow("401 with message and code")
            << FakeReply::json(failureEnvelope("Signed out elsewhere.", Json{{"code", 7}}), 401)
            << "Signed out elsewhere." << 401 << true << std::optional<QString>("7") << true;
        QTest::newRow("401 without body")
            << FakeReply::empty(401) << "Your session has expired. Please sign in again." << 401 << true
            << none << false;
        QTest::newRow("422 keeps data")
            << FakeReply::json(
                   failureEnvelope("Amount is required.", Json{{"errors", {{"amount", "required"}}}}), 422)
            << "Amount is required." << 422 << false << none << true;
        // Same body as the 422 row, but the data is dropped. In this table data is kept for a 422
        // with a readable body, or when it holds a code, as in the 403, 401 and 503 rows.
        QTest::newRow("400 drops data")
            << FakeReply::json(
                   failureEnvelope("Amount is required.", Json{{"errors", {{"amount", "required"}}}}), 400)
            << "Amount is required." << 400 << false << none << false;
        // The server's own message loses to the fixed sentence here, unlike in the 404 and 409
        // rows.
        QTest::newRow("429 fixed sentence")
            << FakeReply::json(failureEnvelope("Slow down"), 429)
            << "Too many attempts. Please wait a minute and try again." << 429 << false << none << false;
        QTest::newRow("503 fixed sentence")
            << FakeReply::json(failureEnvelope("Maintenance"), 503)
            << "The server ran into a problem (503). Please try again shortly." << 503 << false << none
            << false;
        // A code in the data makes the difference to the row above: with it the server's message
        // is shown, without it the fixed sentence with the status number.
        QTest::newRow("503 with code keeps the server's words")
            << FakeReply::json(failureEnvelope("Maintenance until noon.", Json{{"code", "maintenance"}}), 503)
            << "Maintenance until noon." << 503 << false << std::optional<QString>("maintenance") << true;
        QTest::newRow("500 HTML page") << FakeReply::html("<html><body>Bad gateway</body></html>", 500)
                                       << "The server ran into a problem (500). Please try again shortly."
                                       << 500 << false << none << false;
        QTest::newRow("409 text body") << FakeReply::text("  Turn already taken  ", 409)
                                       << "Turn already taken" << 409 << false << none << false;
        QTest::newRow("409 empty") << FakeReply::empty(409) << kGeneric << 409 << false << none << false;
        QTest::newRow("text of 299 characters")
            << FakeReply::text(text299, 404) << QString(text299) << 404 << false << none << false;
        QTest::newRow("text of 300 characters")
            << FakeReply::text(text300, 404) << "Not found." << 404 << false << none << false;
        // The search for markup is case-sensitive: lower-case "<html" rejects the text, while
        // "<HTML" in the next row passes through as the message.
        QTest::newRow("text with <html")
            << FakeReply::text("oops <html>", 404) << "Not found." << 404 << false << none << false;
        QTest::newRow("text with <HTML")
            << FakeReply::text("oops <HTML>", 404) << "oops <HTML>" << 404 << false << none << false;
        // A body nested this deep counts as unreadable, so a 422, which otherwise keeps its data,
        // ends with the fixed sentence and no data.
        QTest::newRow("422 nested a hundred thousand deep")
            << FakeReply::bytes(QByteArray::fromStdString(test::nestedLists(100000)), "application/json", 422)
            << "Please check the details and try again." << 422 << false << none << false;
        // With no place to redirect to, a 304 is reported as a failure like the 4xx and 5xx
        // statuses, with the generic sentence.
        QTest::newRow("3xx without a target")
            << FakeReply::empty(304) << kGeneric << 304 << false << none << false;
    }
    void statusToMessage() {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(int, status);
        QFETCH(bool, unauthorized);
        QFETCH(std::optional<QString>, code);
        QFETCH(bool, hasData);
        FakeApiServer server;
        server.on("GET", "/v1/members/9", reply);

        TransportError raw;
        const auto error = failureOf(createApiClient(server.baseUrl()).get("/v1/members/9"), &raw);

        // QVERIFY returns from the test when it fails, so the dereferences below are reached only
        // with a value present.
        QVERIFY(error);
        QCOMPARE(raw.kind, TransportError::Kind::BadResponse);
        QVERIFY(raw.hasResponse);
        QCOMPARE(error->message(), message);
        QCOMPARE(error->statusCode(), std::optional<int>(status));
        QCOMPARE(error->unauthorized(), unauthorized);
        QVERIFY(!error->network());
        QCOMPARE(error->code(), code);
        // Only the presence of data is compared, not its contents.
        QCOMPARE(error->data().has_value(), hasData);
    }

    void failureCarriesTheResponseHeaders() {
        FakeApiServer server;
        server.on("GET", "/v1/members/9",
                  FakeReply::json(failureEnvelope("Slow down"), 429).withHeader("Retry-After", "30"));
        TransportError raw;
        QVERIFY(failureOf(createApiClient(server.baseUrl()).get("/v1/members/9"), &raw));
        QCOMPARE(raw.status, std::optional<int>(429));
        // The raw error keeps the server's body even though a 429 shows the user a fixed sentence.
        // Comparing the dumps as strings prints both on a mismatch.
        QCOMPARE(QString::fromStdString(raw.body.dump()),
                 QString::fromStdString(failureEnvelope("Slow down").dump()));
        QByteArray retryAfter;
        QByteArray contentType;
        for (const auto& [name, value] : raw.headers) {
            // HTTP header names are case-insensitive, so the spelling on the wire must not decide
            // the result.
            if (name.compare("Retry-After", Qt::CaseInsensitive) == 0)
                retryAfter = value;
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                contentType = value;
        }
        QCOMPARE(retryAfter, QByteArray("30"));
        QCOMPARE(contentType, QByteArray("application/json"));
    }

    // An answer nested far deeper than any real one is no answer: the generic failure, not a body
    // whose first copy or comparison would overflow the stack.
    void aDeeplyNestedAnswerFails_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("lists") << QByteArray::fromStdString(test::nestedLists(100000));
        // This envelope is well formed and claims success; the excessive depth starts only below
        // data.items.
        QTest::newRow("in the envelope") << QByteArray::fromStdString(
            R"({"success": true, "data": {"items": )" + test::nestedLists(100000) + "}}");
    }
    void aDeeplyNestedAnswerFails() {
        QFETCH(QByteArray, body);
        FakeApiServer server;
        server.on("GET", "/v1/members", FakeReply::bytes(body, "application/json; charset=utf-8"));
        TransportError raw;
        const auto error = failureOf(createApiClient(server.baseUrl()).get("/v1/members"), &raw);
        QVERIFY(error);
        QCOMPARE(raw.kind, TransportError::Kind::BadResponse);
        QCOMPARE(error->message(), kGeneric);
        // The status stays 200 although the call failed: the fault lies in the body, not in the
        // status line.
        QCOMPARE(error->statusCode(), std::optional<int>(200));
        QVERIFY(!error->network());
    }

    void refusedConnectionIsOffline() {
        // The server picks a port and is destroyed at the end of the block, which leaves an
        // address where nothing listens. The port has to be read before that.
        quint16 port = 0;
        {
            FakeApiServer gone;
            port = gone.port();
        }
        TransportError raw;
        const auto error = failureOf(
            createApiClient(QString("http://127.0.0.1:%1/api").arg(port)).get("/v1/dashboard"), &raw);
        QVERIFY(error);
        QCOMPARE(raw.kind, TransportError::Kind::ConnectionError);
        QCOMPARE(error->message(), kOffline);
        QVERIFY(error->network());
        // No response arrived, so there is no status to report.
        QCOMPARE(error->statusCode(), std::optional<int>());
    }

    void lostConnectionIsOffline() {
        FakeApiServer server;
        // Here the connection is set up and then dropped without a reply; the user sees the same
        // offline sentence as for a refused connection.
        server.on("GET", "/v1/dashboard", FakeReply::closeConnection());
        const auto error = failureOf(createApiClient(server.baseUrl()).get("/v1/dashboard"));
        QVERIFY(error);
        QCOMPARE(error->message(), kOffline);
        QVERIFY(error->network());
    }

    void receiveTimeoutAgainstASilentServer() {
        SilentTcpServer silent;
        TransportError raw;
        const auto error =
            failureOf(createApiClient(silent.baseUrl(), scaled(5s, 5s, 150ms)).get("/v1/dashboard"), &raw);
        QVERIFY(error);
        QCOMPARE(raw.kind, TransportError::Kind::ReceiveTimeout);
        QCOMPARE(error->message(), kTimeout);
        QVERIFY(error->network());
        // One accepted connection shows that the connect phase was over when the limit ran out,
        // and that the client had not opened a second one to try again.
        QCOMPARE(silent.acceptedCount(), 1);
    }

    void receiveTimeoutWhenTheServerHoldsTheAnswer() {
        FakeApiServer server;
        // Unlike the silent server, this one takes in the HTTP request and then withholds the
        // reply.
        server.neverAnswer("GET", "/v1/dashboard");
        TransportError raw;
        const auto error =
            failureOf(createApiClient(server.baseUrl(), scaled(5s, 5s, 150ms)).get("/v1/dashboard"), &raw);
        QVERIFY(error);
        QCOMPARE(raw.kind, TransportError::Kind::ReceiveTimeout);
        QVERIFY(error->network());
    }

    void sendTimeoutWhenTheUploadStalls() {
        SilentTcpServer silent;
        // Far more than the socket buffers hold while nobody reads.
        MultipartForm form;
        form.addFile("file", "big.bin", QByteArray(16 * 1024 * 1024, 'x'));
        TransportError raw;
        const auto error = failureOf(
            createApiClient(silent.baseUrl(), scaled(5s, 300ms, 5s)).postMultipart("/v1/documents", form),
            &raw);
        QVERIFY(error);
        QCOMPARE(raw.kind, TransportError::Kind::SendTimeout);
        QCOMPARE(error->message(), kTimeout);
        QVERIFY(error->network());
    }

    void connectTimeoutWhenNoConnectionIsSetUp() {
        SilentTcpServer silent(SilentTcpServer::Mode::NeverAccept);
        TransportError raw;
        const auto error =
            failureOf(createApiClient(silent.baseUrl(), scaled(300ms, 5s, 5s)).get("/v1/dashboard"), &raw);
        QVERIFY(error);
        // Where the system completes the handshake without an accept, the connect limit is met and
        // the call ends at the 5 s receive limit instead. Connect timeouts can't be provoked
        // there, so the test is skipped.
        if (raw.kind == TransportError::Kind::ReceiveTimeout)
            QSKIP("this platform set up the connection despite the full listen queue");
        QCOMPARE(raw.kind, TransportError::Kind::ConnectTimeout);
        QCOMPARE(error->message(), kTimeout);
        QVERIFY(error->network());
    }

    void cancelIsNotATimeout() {
        FakeApiServer server;
        server.neverAnswer("GET", "/v1/dashboard");
        CancelToken cancel;
        RequestOptions options;
        // The options hold a plain pointer, so the token has to outlive the call. failureOf waits
        // for the call to finish while the token is still in scope.
        options.cancel = &cancel;
        // Cancelling on the server's signal makes sure the request is already under way, well
        // before any of the 5 s limits.
        connect(&server, &FakeApiServer::requestReceived, &cancel, &CancelToken::cancel);
        TransportError raw;
        const auto error = failureOf(
            createApiClient(server.baseUrl(), scaled(5s, 5s, 5s)).get("/v1/dashboard", {}, options), &raw);
        QVERIFY(error);
        QCOMPARE(raw.kind, TransportError::Kind::Cancelled);
        QCOMPARE(error->message(), kCancelled);
        QVERIFY(!error->network());
        QCOMPARE(error->statusCode(), std::optional<int>());
    }

    void cancelledBeforeTheStartSendsNothing() {
        FakeApiServer server;
        server.on("POST", "/v1/auth/login", FakeReply::success());
        CancelToken cancel;
        cancel.cancel();
        RequestOptions options;
        options.cancel = &cancel;
        const auto error =
            failureOf(createApiClient(server.baseUrl()).post("/v1/auth/login", Json::object(), options));
        QVERIFY(error);
        QCOMPARE(error->message(), kCancelled);
        // The route has a success reply ready, so a request that slipped out would show up both
        // here and as a missing failure above.
        QVERIFY(server.requests().isEmpty());
    }

    void longerReceiveLimitForOneCall() {
        FakeApiServer server;
        // The wildcards cover the GET of the export and the POST of the import, so both wait for
        // answerPending.
        server.defer("*", "/v1/exchange/*");
        // A short receive limit for the client; a send limit any loaded machine meets for a small
        // body. Each answer comes well after both limits would have passed.
        const std::chrono::milliseconds sendLimit = 1s;
        const ApiClient client = createApiClient(server.baseUrl(), scaled(5s, sendLimit, 100ms));
        connect(&server, &FakeApiServer::requestReceived, this, [&server, sendLimit] {
            // The reply is released 2 s after a request comes in, against limits of 100 ms for
            // receiving and 1 s for sending.
            QTimer::singleShot(2 * sendLimit, &server,
                               [&server] { server.answerPending(FakeReply::success(Json::object())); });
        });

        const auto quick = failureOf(client.get("/v1/exchange/export"));
        QVERIFY(quick);
        QCOMPARE(quick->message(), kTimeout);

        RequestOptions options;
        // Replaces the client's 100 ms for the calls given these options; the 1 s send limit stays
        // in force.
        options.receiveTimeout = 10s;
        const auto exported = vorimo::test::await(client.get("/v1/exchange/export", {}, options));
        QVERIFY(exported.ok());
        // A post waits under the receive limit once its body is out, not under the send limit.
        const auto imported = vorimo::test::await(
            client.post("/v1/exchange/import", Json{{"members", Json::array()}}, options));
        QVERIFY(imported.ok());
        QCOMPARE(imported.value->status, 200);
    }

    // The send limit of a plain post: a body far larger than the socket buffers stalls against a
    // server that never reads, and the limit ends it.
    void sendTimeoutWhenAPostStalls() {
        SilentTcpServer silent;
        Json body = Json::object();
        body["blob"] = std::string(16 * 1024 * 1024, 'x');
        TransportError raw;
        const auto error = failureOf(
            createApiClient(silent.baseUrl(), scaled(5s, 300ms, 5s)).post("/v1/exchange/import", body), &raw);
        QVERIFY(error);
        // With 300 ms for sending and 5 s for receiving, a client that started waiting for the
        // answer too early would report ReceiveTimeout instead.
        QCOMPARE(raw.kind, TransportError::Kind::SendTimeout);
        QCOMPARE(error->message(), kTimeout);
        QVERIFY(error->network());
        QCOMPARE(silent.acceptedCount(), 1);
    }
};

// Provides a main with a QCoreApplication, enough for the event loop that sockets and timers need.
// The moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestApiClientFailures)
#include "TestApiClientFailures.moc"
