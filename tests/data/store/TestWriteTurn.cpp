// moc 6.4 cannot parse the coroutine headers (<concepts>): it is spared them.
#ifndef Q_MOC_RUN
#include "data/store/WriteTurn.h"

#include <QCoroTask>
#endif
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

using namespace vorimo;

namespace {

// Takes the turn (or only waits for it), logs the moment it goes on, and holds a taken turn
// until `hold` is let go.
QCoro::Task<> writeTurnTaker(std::shared_ptr<WriteTurn> turn, QString name, QStringList& log,
                             std::optional<WriteTurn::Held>& hold) {
    WriteTurn::Awaiter taking = turn->take();
    WriteTurn::Held held = co_await taking;
    log.append(name);
    hold.emplace(std::move(held));
}

QCoro::Task<> writeTurnWaiter(std::shared_ptr<WriteTurn> turn, QString name, QStringList& log) {
    WriteTurn::Awaiter waiting = turn->wait();
    co_await waiting;
    log.append(name);
}

} // namespace

class TestWriteTurn final : public QObject {
    Q_OBJECT

private slots:
    // Turns go in the order asked for: a short write asked for behind a long one goes on when the
    // long one lets go, and a second long one after it holds the turn before the writes asked for
    // later.
    void turnsGoInTheOrderAskedFor() {
        const auto turn = std::make_shared<WriteTurn>();
        QStringList log;
        std::optional<WriteTurn::Held> first;
        std::optional<WriteTurn::Held> second;
        QCoro::Task<> a = writeTurnTaker(turn, "first import", log, first);
        QCOMPARE(log, QStringList({"first import"}));
        QVERIFY(turn->held());

        QCoro::Task<> w1 = writeTurnWaiter(turn, "write 1", log);
        QCoro::Task<> b = writeTurnTaker(turn, "second import", log, second);
        QCoro::Task<> w2 = writeTurnWaiter(turn, "write 2", log);
        QCOMPARE(log.size(), 1);

        first.reset();
        QCOMPARE(log, QStringList({"first import", "write 1", "second import"}));
        QVERIFY(turn->held());
        second.reset();
        QCOMPARE(log, QStringList({"first import", "write 1", "second import", "write 2"}));
        QVERIFY(!turn->held());

        // A free turn with nobody waiting goes on at once.
        QCoro::Task<> w3 = writeTurnWaiter(turn, "write 3", log);
        QCOMPARE(log.last(), QString("write 3"));
        QVERIFY(!turn->held());
    }
};

QTEST_GUILESS_MAIN(TestWriteTurn)
#include "TestWriteTurn.moc"
