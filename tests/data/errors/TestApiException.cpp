/*
 * Pins down how a failed request becomes an ApiException and which sentence the user reads. byKind
 * covers failures without a response, and byStatus covers answered requests, built by answered()
 * from a status and a body. Qt Test runs each `_data` function first, then the matching test once
 * per row. The last test checks describeError on exceptions of several types. Sentences are
 * compared in full, so a change of wording must be made here too.
 */
#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"

#include <QTest>

using namespace vorimo;
using Kind = TransportError::Kind;

namespace {
// An empty body becomes a null Json, and a body that is not JSON is kept as a Json string. Text
// passed with `bodyIsJson` left true must parse, or Json::parse throws before the code under test
// runs.
TransportError answered(int status, const std::string& body, bool bodyIsJson = true) {
    TransportError e;
    e.kind = Kind::BadResponse;
    e.hasResponse = true;
    e.status = status;
    e.body = body.empty() ? Json() : (bodyIsJson ? Json::parse(body) : Json(body));
    return e;
}
} // namespace

class TestApiException final : public QObject {
    Q_OBJECT

private slots:
    // The kind travels as an int, which Qt Test can store without registering the enum; byKind
    // casts it back.
    void byKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("network");
        const QString slow = "The server took too long to respond. Please try again.";
        QTest::newRow("connect timeout") << int(Kind::ConnectTimeout) << slow << true;
        QTest::newRow("send timeout") << int(Kind::SendTimeout) << slow << true;
        QTest::newRow("receive timeout") << int(Kind::ReceiveTimeout) << slow << true;
        // A cancelled request is not a network failure, unlike the timeouts and the lost
        // connection.
        QTest::newRow("cancelled") << int(Kind::Cancelled) << "Request cancelled." << false;
        QTest::newRow("connection") << int(Kind::ConnectionError)
                                    << "Can't reach the Vorimo server. Check your internet connection."
                                    << true;
        QTest::newRow("unknown without response")
            << int(Kind::Unknown) << "Something went wrong. Please try again." << false;
    }
    void byKind() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, network);
        TransportError e;
        e.kind = Kind(kind);
        const ApiException ex = ApiException::fromTransportError(e);
        QCOMPARE(ex.message(), message);
        QCOMPARE(ex.network(), network);
        // Without a response there is no status to report, and so nothing that could mark the
        // session as unauthorized.
        QVERIFY(!ex.statusCode().has_value());
        QVERIFY(!ex.unauthorized());
    }

    void byStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("unauthorized");
        QTest::addColumn<QString>("code"); // "" for none
        QTest::addColumn<bool>("hasData");

        QTest::newRow("404 trimmed message")
            << 404 << R"({"message": "  Member gone  "})" << true << "Member gone" << false << "" << false;
        // Neither the empty `message` nor the number under `Message` is taken, so the text comes
        // from `error`.
        QTest::newRow("empty message, then error")
            << 400 << R"({"message": "", "Message": 5, "error": "Bad request"})" << true << "Bad request"
            << false << "" << false;
        QTest::newRow("403 with code")
            << 403 << R"({"message": "Verify first", "data": {"code": "email_unverified"}})" << true
            << "Verify first" << false << "email_unverified" << true;
        // The server's own message wins over the session-expired sentence, yet the error still
        // counts as unauthorized. The numeric code 7 is read as the text "7".
        QTest::newRow("401 with message and code")
            << 401 << R"({"message": "Gone", "data": {"code": 7}})" << true << "Gone" << true << "7" << true;
        // The status alone makes it unauthorized; no body is needed.
        QTest::newRow("401 without body")
            << 401 << "" << true << "Your session has expired. Please sign in again." << true << "" << false;
        QTest::newRow("403 default") << 403 << "{}" << true
                                     << "You don't have permission to do that. Ask your group administrator."
                                     << false << "" << false;
        QTest::newRow("404 default") << 404 << "" << true << "Not found." << false << "" << false;
        QTest::newRow("400 default") << 400 << "" << true << "Please check the details and try again."
                                     << false << "" << false;
        // For a 503 the server's message is shown only when a code comes with it. This row has
        // none and gets the fixed sentence with the status in it; the next row has the code "m"
        // and shows "Maintenance".
        QTest::newRow("503 message, no code")
            << 503 << R"({"message": "down"})" << true
            << "The server ran into a problem (503). Please try again shortly." << false << "" << false;
        QTest::newRow("503 message and code") << 503 << R"({"message": "Maintenance", "data": {"code": "m"}})"
                                              << true << "Maintenance" << false << "m" << true;
        // The server's message is passed over here, although the same field is used for a 400 or a
        // 404.
        QTest::newRow("429 fixed sentence")
            << 429 << R"({"message": "slow down"})" << true
            << "Too many attempts. Please wait a minute and try again." << false << "" << false;
        // This row and the next send the same body, whose data holds no code. The data is kept
        // under 422 and dropped under 400; the rows above that keep data under other statuses all
        // carry a code.
        QTest::newRow("422 keeps data") << 422 << R"({"message": "Invalid", "data": {"errors": {"a": 1}}})"
                                        << true << "Invalid" << false << "" << true;
        QTest::newRow("400 drops data") << 400 << R"({"message": "Invalid", "data": {"errors": {"a": 1}}})"
                                        << true << "Invalid" << false << "" << false;
        QTest::newRow("418 other status")
            << 418 << "" << true << "Something went wrong. Please try again." << false << "" << false;
        QTest::newRow("text body used")
            << 409 << "Already paid" << false << "Already paid" << false << "" << false;
        // A page of markup is no message for a user, so the default for the status replaces it.
        QTest::newRow("html body ignored")
            << 404 << "<html><body>x</body></html>" << false << "Not found." << false << "" << false;
        // The check for markup is case-sensitive: the lower-case page above is replaced, while
        // this text is shown as it came.
        QTest::newRow("HTML in capitals is kept")
            << 404 << "<HTML>nope" << false << "<HTML>nope" << false << "" << false;
        // These two rows fix the limit from both sides: a text body must be shorter than 300
        // characters to be shown, so 299 passes and 300 falls back to the default.
        QTest::newRow("text of 299 characters kept")
            << 404 << QString(299, 'a') << false << QString(299, 'a') << false << "" << false;
        QTest::newRow("text of 300 characters ignored")
            << 404 << QString(300, 'a') << false << "Not found." << false << "" << false;
    }
    void byStatus() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, json);
        QFETCH(QString, message);
        QFETCH(bool, unauthorized);
        QFETCH(QString, code);
        QFETCH(bool, hasData);
        const ApiException ex = ApiException::fromTransportError(answered(status, body.toStdString(), json));
        QCOMPARE(ex.message(), message);
        // A missing status reads as -1, which no row uses, so it cannot pass for a match.
        QCOMPARE(ex.statusCode().value_or(-1), status);
        QCOMPARE(ex.unauthorized(), unauthorized);
        QCOMPARE(ex.code().value_or(QString()), code);
        QCOMPARE(ex.data().has_value(), hasData);
        // An answer of any status in the table means the server was reached, so even a 503 is not
        // a network failure.
        QVERIFY(!ex.network());
    }

    void describeErrorOfEachKind() {
        // An ApiException keeps its own message; the default sentence for 403 does not replace it.
        QCOMPARE(describeError(ApiException("Only the treasurer can do that.", 403)),
                 QString("Only the treasurer can do that."));
        TransportError t;
        t.kind = Kind::ConnectionError;
        // A TransportFailure gives the same sentence as the "connection" row of byKind, so both
        // routes must agree.
        QCOMPARE(describeError(std::make_exception_ptr(TransportFailure(t))),
                 QString("Can't reach the Vorimo server. Check your internet connection."));
        // The text of other exceptions is technical and must not reach the user, so the general
        // sentence stands in for it.
        QCOMPARE(describeError(std::make_exception_ptr(std::runtime_error("format error: bad json"))),
                 QString("Something went wrong. Please try again."));
        // C++ can throw values that are not derived from std::exception, such as this int, so a
        // handler for that type alone would miss it.
        QCOMPARE(describeError(std::make_exception_ptr(42)),
                 QString("Something went wrong. Please try again."));
        // Rethrowing a null exception_ptr is undefined, so this case needs an answer that does not
        // rethrow.
        QCOMPARE(describeError(std::exception_ptr()), QString("Something went wrong. Please try again."));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestApiException)
#include "TestApiException.moc"
