#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/exchange/BackgroundExchange.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/ExchangeFile.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/DeepJson.h"
#include "support/ForwardingStore.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Every call made on a store, by connection and thread.
struct CallLog {
    struct Call {
        int connection; // 0 for the caller's store, 1 and up for the connections it opened
        QThread* thread;
    };
    QMutex mutex;
    QList<Call> calls;
    int opened = 0;

    void add(int connection) {
        const QMutexLocker lock(&mutex);
        calls.append({connection, QThread::currentThread()});
    }
    int callsOn(int connection) {
        const QMutexLocker lock(&mutex);
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const Call& c) { return c.connection == connection; }));
    }
    bool allOff(QThread* thread, int connection) {
        const QMutexLocker lock(&mutex);
        return std::all_of(calls.begin(), calls.end(),
                           [&](const Call& c) { return c.connection != connection || c.thread != thread; });
    }
};

// A store that forwards to a real one and logs the thread of every call; the connections it
// opens (when it may) log theirs under their own number.
class LoggingStore final : public ForwardingStore {
public:
    LoggingStore(std::shared_ptr<ChamaStore> inner, std::shared_ptr<CallLog> log, int connection,
                 bool canOpen)
        : ForwardingStore(std::move(inner))
        , m_log(std::move(log))
        , m_connection(connection)
        , m_canOpen(canOpen) {}

    std::shared_ptr<ChamaStore> openConnection() const override {
        if (!m_canOpen)
            return nullptr;
        int number = 0;
        {
            const QMutexLocker lock(&m_log->mutex);
            number = ++m_log->opened;
        }
        return std::make_shared<LoggingStore>(inner().openConnection(), m_log, number, false);
    }
    QList<Row> rows(const QString& table) override {
        m_log->add(m_connection);
        return ForwardingStore::rows(table);
    }
    using ForwardingStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        m_log->add(m_connection);
        ForwardingStore::scan(table, columns, visit);
    }
    qint64 insert(const QString& table, const Row& row) override {
        m_log->add(m_connection);
        return ForwardingStore::insert(table, row);
    }
    void insertAll(const QString& table, const QList<Row>& rows) override {
        m_log->add(m_connection);
        ForwardingStore::insertAll(table, rows);
    }
    void insertRecords(const QString& table, const std::vector<const Json*>& records,
                       const Row& extra) override {
        m_log->add(m_connection);
        ForwardingStore::insertRecords(table, records, extra);
    }
    int update(const QString& table, const QString& keyColumn, const QString& key,
               const Row& values) override {
        m_log->add(m_connection);
        return ForwardingStore::update(table, keyColumn, key, values);
    }
    int remove(const QString& table, const QString& keyColumn, const QString& key) override {
        m_log->add(m_connection);
        return ForwardingStore::remove(table, keyColumn, key);
    }
    std::optional<QString> meta(const QString& key) override {
        m_log->add(m_connection);
        return ForwardingStore::meta(key);
    }
    void setMeta(const QString& key, const QString& value) override {
        m_log->add(m_connection);
        ForwardingStore::setMeta(key, value);
    }
    QVariant value(const QString& table, const QString& keyColumn, const QString& key,
                   const QString& column) override {
        m_log->add(m_connection);
        return ForwardingStore::value(table, keyColumn, key, column);
    }
    void beginTransaction() override {
        m_log->add(m_connection);
        ForwardingStore::beginTransaction();
    }
    void beginWriteTransaction() override {
        m_log->add(m_connection);
        ForwardingStore::beginWriteTransaction();
    }
    void commitTransaction() override {
        m_log->add(m_connection);
        ForwardingStore::commitTransaction();
    }
    void rollbackTransaction() override {
        m_log->add(m_connection);
        ForwardingStore::rollbackTransaction();
    }

private:
    std::shared_ptr<CallLog> m_log;
    int m_connection;
    bool m_canOpen;
};

// Holds an import's apply once it has the file's write lock, until the test lets it go on.
struct ApplyGate {
    std::atomic<bool> holding{false};
    QSemaphore open;
};

// A connection that forwards to a real one and stops in the gate right after it has taken the
// write lock; the store it is opened from forwards to the window's store and shares its turns.
class GatedStore final : public ForwardingStore {
public:
    GatedStore(std::shared_ptr<ChamaStore> inner, std::shared_ptr<ApplyGate> gate, bool isConnection)
        : ForwardingStore(std::move(inner))
        , m_gate(std::move(gate))
        , m_isConnection(isConnection) {}

    std::shared_ptr<ChamaStore> openConnection() const override {
        return m_isConnection ? nullptr
                              : std::make_shared<GatedStore>(inner().openConnection(), m_gate, true);
    }
    void beginWriteTransaction() override {
        ForwardingStore::beginWriteTransaction();
        if (m_isConnection) {
            m_gate->holding = true;
            m_gate->open.acquire();
        }
    }

private:
    std::shared_ptr<ApplyGate> m_gate;
    bool m_isConnection;
};

// Counts every time SQLite would make the connection's thread wait for another connection's lock,
// and ends each such wait at once (the call then fails as busy).
int countBusyWaitOfWindow(void* count, int) {
    ++*static_cast<int*>(count);
    return 0;
}

Json contribution(const QString& code, const QString& member) {
    Row row{{"code", code},     {"memberNumber", member}, {"month", 6},
            {"amount", 1000.0}, {"paidOn", "2026-06-01"}, {"status", "Paid"}};
    return Exchange::record(entity("contributions"), row);
}

// The group's own export with two contributions it lacks.
BackgroundExchange::Document fileFor(GroupFixture& group) {
    auto document = std::make_shared<Json>(Exchange::exportDocument(group.store()));
    (*document)["records"]["contributions"].push_back(contribution("C-FILE-1", "M001"));
    (*document)["records"]["contributions"].push_back(contribution("C-FILE-2", "M003"));
    return document;
}

const QDateTime kNow(QDate(2026, 12, 14), QTime(13, 22));

// The window's side of a group being imported into: one contribution recorded at a time through
// the offline repository, as the savings sheet records it, noting which were recorded while an
// import applied.
struct BackgroundWindowWrites {
    int started = 0;
    int landed = 0;
    int startedDuringApply = 0;
    bool writing = false;
    QStringList refused;
};

QCoro::Task<> backgroundRecordOne(LocalChamaRepository& repository, qint64 memberId,
                                  BackgroundWindowWrites& writes) {
    const int n = ++writes.started;
    writes.writing = true;
    ContributionInput input;
    input.memberId = memberId;
    input.month = 1 + n % 12;
    input.amount = 100.0 + n;
    input.paidOn = QDate(2026, 6, 1);
    input.notes = QStringLiteral("window %1").arg(n);
    try {
        QCoro::Task<void> recording = repository.recordContribution(input);
        co_await std::move(recording);
        ++writes.landed;
    } catch (...) {
        writes.refused.append(describeError(std::current_exception()));
    }
    writes.writing = false;
}

// The group's export with two contributions it lacks, their codes the run's own.
BackgroundExchange::Document backgroundFileOfRun(GroupFixture& group, int run) {
    auto document = std::make_shared<Json>(Exchange::exportDocument(group.store()));
    (*document)["records"]["contributions"].push_back(
        contribution(QStringLiteral("C-RUN-%1-A").arg(run), "M001"));
    (*document)["records"]["contributions"].push_back(
        contribution(QStringLiteral("C-RUN-%1-B").arg(run), "M003"));
    return document;
}

} // namespace

class TestBackgroundExchange final : public QObject {
    Q_OBJECT

private slots:
    // The comparison and the apply run off the caller's thread, each on a connection of its own;
    // the caller's connection is left alone.
    void comparesAndAppliesOnAConnectionOfTheirOwn() {
        GroupFixture group;
        group.basicGroup();
        const auto log = std::make_shared<CallLog>();
        const auto store = std::make_shared<LoggingStore>(group.storePtr(), log, 0, true);
        const BackgroundExchange::Document document = fileFor(group);

        const auto compared = await(BackgroundExchange::recon(store, document, kNow));
        QVERIFY(compared.ok());
        QCOMPARE(compared.value->onlyOnServer(), 2);
        QCOMPARE(compared.value->checkedAt, kNow);
        const auto applied = await(BackgroundExchange::apply(store, document, kNow));
        QVERIFY(applied.ok());
        QCOMPARE(applied.value->created, 2);
        QVERIFY(applied.value->problems.isEmpty());

        QCOMPARE(log->opened, 2);
        QCOMPARE(log->callsOn(0), 0);
        QVERIFY(log->callsOn(1) > 0);
        QVERIFY(log->callsOn(2) > 0);
        QVERIFY(log->allOff(QThread::currentThread(), 1));
        QVERIFY(log->allOff(QThread::currentThread(), 2));
        // What the other connection wrote is in the file, stamped with the given time.
        const Row landed = group.find("contributions", "code", "C-FILE-2");
        QCOMPARE(landed.value("updatedAt").toString(), QString("2026-12-14T13:22:00"));
        QCOMPARE(await(BackgroundExchange::recon(store, document, kNow)).value->onlyOnServer(), 0);
    }

    // A failure part-way reaches the awaiter, and the store is as it was: one transaction.
    void aFailedApplyLeavesTheStoreAsItWas() {
        GroupFixture group;
        group.basicGroup();
        group.sqlite().database().exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON contributions WHEN NEW.code = 'C-FILE-2' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QVariantMap before = group.contents();
        const auto store =
            std::make_shared<LoggingStore>(group.storePtr(), std::make_shared<CallLog>(), 0, true);
        const auto applied = await(BackgroundExchange::apply(store, fileFor(group), kNow));
        QVERIFY(!applied.ok());
        QVERIFY(errorAs<StoreError>(applied));
        QCOMPARE(group.contents(), before);
    }

    // The window records savings every few milliseconds while imports apply on a connection of
    // their own: every import and every write lands, none refused for the other's lock.
    void importsAndTheWindowsWritesTakeTurns() {
        GroupFixture group;
        group.basicGroup();
        // Enough stored rows that an apply reads for a while before it writes.
        QList<Row> stored;
        for (int i = 0; i < 6000; ++i)
            stored.append(Row{{"code", QStringLiteral("C-OLD-%1").arg(i)},
                              {"memberNumber", "M002"},
                              {"month", 1 + i % 12},
                              {"amount", 500.0},
                              {"paidOn", "2025-01-01"},
                              {"status", "Paid"}});
        group.store().insertAll("contributions", stored);
        LocalChamaRepository window(group.storePtr(), "treasurer", group.clockPtr());
        const qint64 memberId = group.find("members", "memberNumber", "M001").value("id").toLongLong();

        BackgroundWindowWrites writes;
        bool applying = false;
        QTimer every;
        every.setInterval(2);
        connect(&every, &QTimer::timeout, [&] {
            if (writes.writing)
                return;
            if (applying)
                ++writes.startedDuringApply;
            backgroundRecordOne(window, memberId, writes);
        });
        every.start();
        constexpr int kImports = 5;
        for (int run = 0; run < kImports; ++run) {
            applying = true;
            const auto applied =
                await(BackgroundExchange::apply(group.storePtr(), backgroundFileOfRun(group, run), kNow));
            applying = false;
            QVERIFY2(applied.ok(), qPrintable(applied.ok() ? QString() : describeError(applied.error)));
            QCOMPARE(applied.value->created, 2);
        }
        every.stop();
        VORIMO_TRY_VERIFY(!writes.writing);

        QVERIFY2(writes.refused.isEmpty(), qPrintable(writes.refused.join(QLatin1Char('\n'))));
        QVERIFY(writes.startedDuringApply > 0);
        QCOMPARE(writes.landed, writes.started);
        int noted = 0;
        for (const Row& row : group.rows("contributions"))
            noted += row.value("notes").toString().startsWith("window ") ? 1 : 0;
        QCOMPARE(noted, writes.landed);
        for (int run = 0; run < kImports; ++run)
            QVERIFY(!group.find("contributions", "code", QStringLiteral("C-RUN-%1-B").arg(run)).isEmpty());
    }

    // While an import applies, holding the file's write lock on its connection, the window's
    // writes wait for their turn without entering SQLite: the window's connection never meets the
    // lock (SQLite's busy wait, which would hold the window's thread until the import ends or the
    // time-out fails the write), and its reads go on.
    void theWindowNeverWaitsInSqliteWhileAnImportApplies() {
        GroupFixture group;
        group.basicGroup();
        int busyWaits = 0;
        sqlite3_busy_handler(group.sqlite().database().getHandle(), countBusyWaitOfWindow, &busyWaits);
        LocalChamaRepository window(group.storePtr(), "treasurer", group.clockPtr());
        const qint64 memberId = group.find("members", "memberNumber", "M001").value("id").toLongLong();
        const auto gate = std::make_shared<ApplyGate>();
        const auto importing = std::make_shared<GatedStore>(group.storePtr(), gate, false);

        QCoro::Task<ApplyResult> applying = BackgroundExchange::apply(importing, fileFor(group), kNow);
        VORIMO_TRY_VERIFY(gate->holding.load());
        BackgroundWindowWrites writes;
        QCoro::Task<> recording = backgroundRecordOne(window, memberId, writes);
        const bool readDuringApply = await(window.contributions()).ok();
        const int busyWaitsDuringApply = busyWaits;
        const bool writeWaited = writes.writing && writes.landed == 0;
        // Let go before any check can end the test, so the apply never outlives it.
        gate->open.release();
        const auto applied = await(std::move(applying));
        QVERIFY(readDuringApply);
        QCOMPARE(busyWaitsDuringApply, 0);
        QVERIFY(writeWaited);
        QVERIFY2(applied.ok(), qPrintable(applied.ok() ? QString() : describeError(applied.error)));
        QCOMPARE(applied.value->created, 2);
        QVERIFY(await(std::move(recording)).ok());
        QVERIFY2(writes.refused.isEmpty(), qPrintable(writes.refused.join(QLatin1Char('\n'))));
        QCOMPARE(writes.landed, 1);
        QCOMPARE(busyWaits, 0);
        QCOMPARE(group.find("contributions", "notes", "window 1").value("memberNumber").toString(),
                 QString("M001"));
    }

    // Another program holding the file's write lock past the wait is still told as such, and the
    // apply changes nothing.
    void aWriteLockHeldByAnotherProgramIsBlamedOnIt() {
        GroupFixture group;
        group.basicGroup();
        const QVariantMap before = group.contents();
        SQLite::Database other(group.sqlite().path().toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        const auto applied = await(BackgroundExchange::apply(group.storePtr(), fileFor(group), kNow));
        other.exec("ROLLBACK");
        const auto* busy = errorAs<StoreError>(applied);
        QVERIFY(busy);
        QCOMPARE(busy->kind(), StoreError::Kind::Busy);
        QCOMPARE(QString::fromUtf8(busy->what()),
                 QString("The group's data is in use by another program, so nothing was changed. Close the "
                         "other program and try again."));
        QCOMPARE(group.contents(), before);
        // The turn was let go with the failure: the next apply goes ahead.
        QVERIFY(!group.store().writeTurn()->held());
        QCOMPARE(await(BackgroundExchange::apply(group.storePtr(), fileFor(group), kNow)).value->created, 2);
    }

    // A store with no other connection to give works on the caller's thread and connection.
    void aStoreWithoutConnectionsWorksOnTheCallersThread() {
        GroupFixture group;
        group.basicGroup();
        const auto log = std::make_shared<CallLog>();
        const auto store = std::make_shared<LoggingStore>(group.storePtr(), log, 0, false);
        const BackgroundExchange::Document document = fileFor(group);
        QCOMPARE(await(BackgroundExchange::recon(store, document, kNow)).value->onlyOnServer(), 2);
        QCOMPARE(await(BackgroundExchange::apply(store, document, kNow)).value->created, 2);
        QCOMPARE(log->opened, 0);
        QVERIFY(log->callsOn(0) > 0);
        const QMutexLocker lock(&log->mutex);
        for (const CallLog::Call& call : log->calls)
            QCOMPARE(call.thread, QThread::currentThread());
    }

    // The file is read and decoded off the caller's thread; its failures reach the awaiter.
    void readsTheFileOffTheCallersThread() {
        QThread* readOn = nullptr;
        const QByteArray text =
            R"({"format": "lumeko-exchange", "version": 1, "tenant": "Fixture.Chama", "records": {}})";
        const auto read = await(BackgroundExchange::readFile(
            [&readOn, text] {
                readOn = QThread::currentThread();
                return text;
            },
            QStringLiteral("fixture.chama")));
        QVERIFY(read.ok());
        QVERIFY(readOn && readOn != QThread::currentThread());
        QCOMPARE((*read.value)->value("tenant", ""), std::string("Fixture.Chama"));

        const QByteArray deep =
            QByteArray(R"({"tenant": )") + QByteArray::fromStdString(nestedLists(100000)) + "}";
        const auto tooDeep = await(BackgroundExchange::readFile([deep] { return deep; }, "fixture.chama"));
        const auto* format = errorAs<ExchangeFormatError>(tooDeep);
        QVERIFY(format);
        QCOMPARE(format->message(), ExchangeFile::kTooDeep);

        const auto another = await(BackgroundExchange::readFile(
            [] { return QByteArray(R"({"tenant": "umoja.chama"})"); }, "fixture.chama"));
        const auto* refused = errorAs<ApiException>(another);
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), std::optional<int>(422));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundExchange)
#include "TestBackgroundExchange.moc"
