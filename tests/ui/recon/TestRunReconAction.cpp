/*
 * Checks how `runReconAction` reports an action's outcome to its port, with one table-driven test.
 * Each row names how the action ends, whether the port is deleted meanwhile, what it should have
 * been told and whether the exception comes out again. The action waits at a gate, so the test can
 * inspect the busy state, and delete the port if the row says so, before opening it. A wrapper
 * coroutine turns the end of the run into a flag and a stored exception, which are compared with
 * the row.
 */
#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/exchange/Exchange.h"
#include "support/WaitLimit.h"
#include "support/ui/Gate.h"
#include "ui/recon/ReconPort.h"
#include "ui/recon/RunReconAction.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTest>

#include <exception>
#include <stdexcept>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// A port that records its busy state and what it was told.
class RunActionPort final : public QObject, public ReconPort {
public:
    // Keeps every call in order rather than the latest value, so a repeated or missing change
    // shows: a full run gives {true, false}.
    QList<bool> busy;
    QStringList tells; // "ok: ..." or "error: ..."

    void setBusy(bool on) override { busy.append(on); }
    void tell(const QString& message, bool error) override {
        tells.append((error ? QStringLiteral("error: ") : QStringLiteral("ok: ")) + message);
    }
    // The answer comes from a static coroutine, whose frame refers neither to the port nor to the
    // arguments.
    QCoro::Task<bool> ask(const QString&, const QString&, const QString&) override { return no(); }
    void showComparison(const ReconReport&, const QString&) override {}

private:
    static QCoro::Task<bool> no() { co_return false; }
};

// The action of a row: held back at `gate` until the test opens it, then it ends as `ending` says.
QCoro::Task<> runActionEnding(Gate* gate, QString ending, bool* started) {
    *started = true;
    // `ending` is taken by value and lives in the coroutine frame across this wait; `gate` and
    // `started` point at the test's locals, which must outlive it. An `ending` that matches no
    // branch below finishes normally.
    co_await qCoro(gate, &Gate::opened);
    if (ending == "api")
        throw ApiException(QStringLiteral("The server is not reachable."));
    if (ending == "format")
        throw ExchangeFormatError(QStringLiteral("That file is not valid JSON (line 1, column 1)."));
    if (ending == "logic")
        throw std::logic_error("a broken invariant");
    if (ending == "other")
        throw std::runtime_error("disk I/O error");
}

// Catches everything, so `done` is set on success and failure alike and the test's wait ends
// either way. The exception_ptr keeps the exception alive after the handler.
QCoro::Task<> runActionToEnd(QCoro::Task<> task, bool* done, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

} // namespace

class TestRunReconAction : public QObject {
    Q_OBJECT

private slots:
    void oneRunner_data() {
        QTest::addColumn<QString>("ending"); // "", "api", "format", "logic" or "other"
        QTest::addColumn<bool>("leaves");    // the port goes while the action runs
        QTest::addColumn<QStringList>("tells");
        QTest::addColumn<bool>("rethrown");
        // Expected text is taken from `describeError` itself, so the row checks that its line is
        // used without fixing the wording.
        const QString generic = describeError(std::make_exception_ptr(std::runtime_error("disk I/O error")));
        QTest::newRow("success") << "" << false << QStringList() << false;
        QTest::newRow("a failure a user may see")
            << "api" << false << QStringList{"error: The server is not reachable."} << false;
        QTest::newRow("a format error: its own message")
            << "format" << false << QStringList{"error: That file is not valid JSON (line 1, column 1)."}
            << false;
        QTest::newRow("any other failure: describeError's line")
            << "other" << false << QStringList{"error: " + generic} << false;
        // Told and idle like any failure, then on to the reporter.
        QTest::newRow("a programming error")
            << "logic" << false
            << QStringList{"error: " +
                           describeError(std::make_exception_ptr(std::logic_error("a broken invariant")))}
            << true;
        QTest::newRow("the port goes, then the action fails") << "api" << true << QStringList() << false;
        QTest::newRow("the port goes, then the action ends") << "" << true << QStringList() << false;
    }
    void oneRunner() {
        QFETCH(QString, ending);
        QFETCH(bool, leaves);
        QFETCH(QStringList, tells);
        QFETCH(bool, rethrown);
        // The pointer turns null when the port is deleted, which is how the code below tells
        // whether it may still be read.
        QPointer<RunActionPort> port = new RunActionPort;
        Gate gate;
        bool started = false;
        bool done = false;
        std::exception_ptr error;
        const ReconAction action = [&gate, ending, &started] {
            return runActionEnding(&gate, ending, &started);
        };
        // QCoro tasks start at once, so the action has already run up to its gate when this
        // returns, and `started` can be checked without an event loop.
        QCoro::Task<> running =
            runActionToEnd(runReconAction(ReconPortRef(port, port), action), &done, &error);
        QVERIFY(started);
        // Busy from the start of the action.
        QCOMPARE(port->busy, QList<bool>{true});
        // Copies taken while the port surely exists. If it leaves, they are what gets compared:
        // busy stays {true}, as no port remains to be told false.
        QList<bool> busy = port->busy;
        QStringList told = port->tells;
        if (leaves)
            delete port;
        gate.open();
        VORIMO_TRY_VERIFY(done);
        QCOMPARE(bool(error), rethrown);
        if (port) {
            busy = port->busy;
            told = port->tells;
        }
        const QList<bool> expected = leaves ? QList<bool>{true} : QList<bool>{true, false};
        QCOMPARE(busy, expected);
        QCOMPARE(told, tells);
        // Does nothing if the port was deleted above, since the pointer is then null.
        delete port;
    }
};

QTEST_MAIN(TestRunReconAction)
#include "TestRunReconAction.moc"
