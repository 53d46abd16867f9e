/*
 * Drives ErrorReporter against a fake HTTP server: a test gives the reporter a URL and a token,
 * raises an error through one of its entry points, then reads back the posts to /v1/logs and the
 * keys the reporter recorded. The reporter's state is static and outlives a test, so init() resets
 * it and starts a fresh server. Reports made directly are awaited. Those that start from a
 * detached task, a Qt message or an exception in an event handler finish in the background, so
 * their tests poll until the post or the key turns up.
 */
#include "data/errors/ApiException.h"
#include "session/reporting/DetachedTask.h"
#include "session/reporting/ErrorReporter.h"
#include "support/AwaitTask.h"
#include "support/ColumnMetaTypes.h"
#include "support/WaitLimit.h"
#include "support/session/FakeApiServer.h"

#include <QLoggingCategory>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>

#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace vorimo;
using vorimo::test::FakeApiServer;
using vorimo::test::FakeReply;

namespace {

Q_LOGGING_CATEGORY(lcTest, "vorimo.test")

QCoro::Task<void> failLater(QString message) {
    // Awaiting the timer suspends the coroutine, so the exception comes from the event loop some
    // 10 ms later, after startDetached() has returned. The message is taken by value because it
    // has to live in the coroutine frame across that wait.
    QTimer timer;
    timer.start(10);
    co_await timer;
    throw std::runtime_error(message.toStdString());
}

// A null or a number gives "<not text>" where get<std::string>() would throw, so a wrong field
// ends in a failed comparison with a value to read.
QString text(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : "<not text>";
}

// A post without an "action" adds an empty string, so it still shows up in the list and in its
// length.
QStringList actions(const FakeApiServer& server) {
    QStringList out;
    for (const auto& request : server.requestsTo("/v1/logs"))
        out << QString::fromStdString(request.json.value("action", std::string()));
    return out;
}

} // namespace

class TestErrorReporter final : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeApiServer> m_server;

    // Needs the server that init() creates. Both values matter: the rows of onlyForAServerSession
    // show that a report stays unsent if the URL or the token is missing.
    void signIn() {
        ErrorReporter::setServerUrl(m_server->baseUrl());
        ErrorReporter::setToken(QString("tok-9"));
    }

private slots:
    void init() {
        // Without the reset, keys sent by an earlier test would hold back equal texts here and use
        // up part of the run's allowance.
        ErrorReporter::resetForTests();
        m_server = std::make_unique<FakeApiServer>();
        m_server->on("POST", "/v1/logs", FakeReply::success());
    }
    void cleanup() { m_server.reset(); }

    void onlyForAServerSession_data() {
        QTest::addColumn<bool>("withUrl");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::newRow("signed out") << true << std::optional<QString>();
        // The token is present but empty, which marks a local session, while the row above has no
        // token at all. Both must keep the report on the device although a URL is set.
        QTest::newRow("local session") << true << std::optional<QString>(QString());
        QTest::newRow("no server URL") << false << std::optional<QString>("tok");
    }
    void onlyForAServerSession() {
        QFETCH(bool, withUrl);
        QFETCH(std::optional<QString>, token);
        if (withUrl)
            ErrorReporter::setServerUrl(m_server->baseUrl());
        ErrorReporter::setToken(token);

        QVERIFY(test::await(ErrorReporter::reportText("std::runtime_error: boom")).ok());

        QVERIFY(m_server->requests().isEmpty());
        // A report held back for want of a session leaves no key, so it is not taken for a repeat
        // later.
        QVERIFY(ErrorReporter::sentKeys().isEmpty());
    }

    void postsTheReport() {
        signIn();
        ErrorReporter::Options options;
        // Comes out as "library" in the posted context.
        options.where = "qt.widgets";
        QVERIFY(
            test::await(ErrorReporter::reportText("QtCritical: paint failed", "frame 1\nframe 2", options))
                .ok());

        const auto posts = m_server->requestsTo("/v1/logs");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].header("Authorization"), QByteArray("Bearer tok-9"));
        QCOMPARE(posts[0].header("X-Client"), QByteArray("mobile"));
        // Assigned in the order in which the fields must be sent, since the comparison below is
        // one of dumped text: swapping two assignments here makes it fail.
        Json expected;
        expected["severity"] = "error";
        expected["type"] = "client";
        expected["source"] = "mobile";
        expected["action"] = "QtCritical: paint failed";
        expected["description"] = "frame 1\nframe 2";
        // A braced list whose elements are all pairs starting with a string becomes a JSON object,
        // not an array.
        expected["context"] = {{"platform", "windows"},
                               {"osVersion", QSysInfo::prettyProductName().toStdString()},
                               {"library", "qt.widgets"}};
        // Key order is part of the contract.
        QCOMPARE(QString::fromStdString(posts[0].json.dump()), QString::fromStdString(expected.dump()));
    }

    void errorTextNamesTheType_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        QTest::newRow("ApiException") << 0 << "vorimo::ApiException: Not found.";
        QTest::newRow("runtime_error") << 1 << "std::runtime_error: boom";
        QTest::newRow("not a std::exception") << 2 << "unknown: an exception that is not a std::exception";
    }
    void errorTextNamesTheType() {
        QFETCH(int, which);
        QFETCH(QString, action);
        signIn();
        // The number of the row picks what is thrown: 0 an ApiException, 1 a runtime_error, 2 a
        // plain int, which has no what() to take a text from.
        const std::exception_ptr error = which == 0 ? std::make_exception_ptr(ApiException("Not found.", 404))
                                         : which == 1 ? std::make_exception_ptr(std::runtime_error("boom"))
                                                      : std::make_exception_ptr(42);
        QVERIFY(test::await(ErrorReporter::report(error)).ok());
        QCOMPARE(actions(*m_server), QStringList{action});
        // An exception brings no trace, and that is sent as null rather than as an empty string.
        QVERIFY(m_server->requests().at(0).json["description"].is_null());
    }

    void eachDistinctErrorOnce() {
        signIn();
        // Keys are cut at 200 characters, so prefix + "A" and prefix + "B", 201 characters long,
        // share one key and the second is held back. The five reports thus give three posts, and
        // the posted action still has its 201st character.
        const QString prefix(200, QLatin1Char('p'));
        for (const QString& text :
             {QString("E: one"), QString("E: one"), QString("E: two"), prefix + "A", prefix + "B"})
            QVERIFY(test::await(ErrorReporter::reportText(text)).ok());

        QCOMPARE(actions(*m_server), (QStringList{"E: one", "E: two", prefix + "A"}));
        QCOMPARE(ErrorReporter::sentKeys(), (QStringList{"E: one", "E: two", prefix}));
    }

    void atMostTwentyPerRun() {
        signIn();
        // The texts differ, so no report is dropped as a repeat and the cap alone can hold back
        // the 21st. A report held back still completes without an error.
        for (int i = 1; i <= 21; ++i)
            QVERIFY(test::await(ErrorReporter::reportText(QString("E: %1").arg(i))).ok());
        QCOMPARE(m_server->requestsTo("/v1/logs").size(), ErrorReporter::kMaxReports);
        QVERIFY(!actions(*m_server).contains("E: 21"));
        // Signing in again does not start a new allowance.
        ErrorReporter::setToken(QString("other"));
        QVERIFY(test::await(ErrorReporter::reportText("E: 22")).ok());
        QCOMPARE(m_server->requestsTo("/v1/logs").size(), ErrorReporter::kMaxReports);
    }

    void cutsLongTextsAndTraces() {
        signIn();
        // 3 + 297 = 300 characters, longer than both limits: the action keeps 255 of them and the
        // key 200. Of the 100 trace lines the first 40 are sent.
        const QString text = QString("E: ") + QString(297, QLatin1Char('x'));
        QStringList lines;
        for (int i = 1; i <= 100; ++i)
            lines << QString("#%1 frame").arg(i);
        QVERIFY(test::await(ErrorReporter::reportText(text, lines.join('\n'))).ok());

        const Json& body = m_server->requests().at(0).json;
        QCOMPARE(QString::fromStdString(body["action"].get<std::string>()), text.left(255));
        QCOMPARE(QString::fromStdString(body["description"].get<std::string>()), lines.mid(0, 40).join('\n'));
        QCOMPARE(ErrorReporter::sentKeys(), QStringList{text.left(200)});
    }

    void failingServerCostsNothing_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("500") << true;
        QTest::newRow("unreachable") << false;
    }
    void failingServerCostsNothing() {
        QFETCH(bool, reachable);
        m_server->on("POST", "/v1/logs", FakeReply::failure(QString("down"), 500));
        signIn();
        if (!reachable) {
            // The address has to be taken before the server is destroyed, and signIn() has to come
            // earlier still, as it reads m_server too.
            const QString url = m_server->baseUrl();
            m_server.reset();
            ErrorReporter::setServerUrl(url);
        }
        // Neither the 500 nor the refused connection reaches the caller as an error.
        QVERIFY(test::await(ErrorReporter::reportText("E: lost")).ok());
        QVERIFY(test::await(ErrorReporter::reportText("E: lost")).ok());

        QCOMPARE(ErrorReporter::sentKeys(), QStringList{"E: lost"}); // recorded, not retried, nothing new
        // In the unreachable row m_server is null by now, so there is nothing to count posts on.
        if (reachable)
            QCOMPARE(m_server->requestsTo("/v1/logs").size(), 1);
    }

    void detachedTaskFailureIsCritical() {
        signIn();
        // Set up before the task starts, as the message is logged while the test polls below. It
        // is a warning, a level that the reporter's message hook leaves alone.
        QTest::ignoreMessage(QtWarningMsg,
                             "Uncaught exception in a task: std::runtime_error: lost in the background");
        startDetached(failLater("lost in the background"));
        // A task that returns a value and succeeds can be detached too and adds no report. The
        // lambda captures nothing, so the coroutine does not depend on the closure, which is gone
        // after this statement.
        startDetached(QCoro::Task<int>([]() -> QCoro::Task<int> { co_return 1; }()));

        VORIMO_TRY_COMPARE(m_server->requestsTo("/v1/logs").size(), 1);
        const Json& body = m_server->requests().at(0).json;
        QCOMPARE(text(body["severity"]), QString("critical"));
        QCOMPARE(text(body["action"]), QString("std::runtime_error: lost in the background"));
        // A detached task has no logging category or receiver to name.
        QVERIFY(body["context"]["library"].is_null());
    }

    void qtCriticalMessagesAreReported() {
        ErrorReporter::install();
        signIn();
        // The warning goes first on purpose: if it were reported, it would be request 0 and the
        // action compared below would not match.
        QTest::ignoreMessage(QtWarningMsg, "only a warning");
        qCWarning(lcTest, "only a warning");
        QTest::ignoreMessage(QtCriticalMsg, "layout broke");
        qCCritical(lcTest, "layout broke");

        VORIMO_TRY_COMPARE(m_server->requestsTo("/v1/logs").size(), 1);
        const Json& body = m_server->requests().at(0).json;
        QCOMPARE(text(body["severity"]), QString("error"));
        QCOMPARE(text(body["action"]), QString("QtCritical: layout broke"));
        QCOMPARE(text(body["context"]["library"]), QString("vorimo.test"));
    }

    // Critical messages of several threads at once are each reported: one thread's handling never
    // swallows another's message. Rounds of them, as a lost one shows only when two meet.
    void criticalMessagesOfSeveralThreadsAreEachReported() {
        ErrorReporter::install();
        constexpr int kThreads = 4;
        // 20 / 4 = 5 messages a thread, 20 a round, which just fills the allowance. With more, the
        // cap would hold some back and look like a lost message.
        constexpr int kEach = ErrorReporter::kMaxReports / kThreads;
        for (int round = 0; round < 25; ++round) {
            // Gives the round a new allowance and empties the keys. It also drops the URL and
            // token, so signIn() has to follow.
            ErrorReporter::resetForTests();
            signIn();
            std::latch start(kThreads);
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([t, round, &start] {
                    // Holds the threads until all four have arrived, so that their messages
                    // overlap.
                    start.arrive_and_wait();
                    // Round, thread and index make the 20 texts distinct, so none is dropped as a
                    // repeat.
                    for (int i = 0; i < kEach; ++i)
                        qCCritical(lcTest, "round %d thread %d message %d", round, t, i);
                });
            // Joined before the check, because a failing check returns from the test, and
            // destroying a std::thread that is still joinable ends the process.
            for (std::thread& thread : threads)
                thread.join();
            VORIMO_TRY_COMPARE(ErrorReporter::sentKeys().size(), kThreads * kEach);
        }
    }

    void notifyExceptionsNameTheReceiver() {
        signIn();
        QTimer receiver;
        // The class name of the receiver takes the place that a logging category has for Qt
        // messages.
        ErrorReporter::reportNotifyException(std::make_exception_ptr(std::logic_error("bad event")),
                                             &receiver);

        VORIMO_TRY_COMPARE(m_server->requestsTo("/v1/logs").size(), 1);
        const Json& body = m_server->requests().at(0).json;
        QCOMPARE(text(body["severity"]), QString("error"));
        QCOMPARE(text(body["action"]), QString("std::logic_error: bad event"));
        QCOMPARE(text(body["context"]["library"]), QString("QTimer"));
    }
};

QTEST_GUILESS_MAIN(TestErrorReporter)
#include "TestErrorReporter.moc"
