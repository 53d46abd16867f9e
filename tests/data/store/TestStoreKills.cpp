// A process killed (SIGKILL) in the middle of a write leaves its group's store whole: the file
// passes SQLite's integrity check and every operation left all of its rows or none of them.
// The child program (tests/support/child) runs the operation on a real file and stops at a chosen
// point of it (before the n-th write, before or after the commit), or is killed after a delay;
// the test then reopens the store with the program's own open.
#include "data/exchange/Exchange.h"
#include "data/groups/ChamaSeeder.h"
#include "data/groups/LocalChamas.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/AppDataDir.h"
#include "support/AwaitTask.h"
#include "support/ExchangeGenerator.h"
#include "support/StoreChildProcess.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

using namespace vorimo;

namespace {

const QString kTenant = QStringLiteral("kill.chama");
const QString kDemo = QStringLiteral("demo.chama");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// SQLite's own verdict on the file, read on a connection of its own.
QString integrityOf(const QString& path) {
    sqlite3* db = nullptr;
    QString verdict = QStringLiteral("cannot open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

// The group's records as the exchange exports them: no ids, no time stamps.
QByteArray recordsOf(ChamaStore& store) {
    return QByteArray::fromStdString(Exchange::exportDocument(store)["records"].dump());
}

// How far the child got before it was killed.
enum class Reached { Paused, Done, Killed };

// Runs the child with the arguments and kills it at its pause point, or delayMs after it starts the
// operation when it has none. Fails the test when the child reports an error.
Reached killedRun(const QStringList& arguments, const QString& point, int delayMs) {
    test::StoreChildProcess child(arguments);
    const QString ready = child.nextLine();
    if (ready != QLatin1String("ready")) {
        child.waitForExit();
        qWarning("child did not start the operation: %s", qPrintable(child.errorOutput()));
        return Reached::Killed;
    }
    Reached reached = Reached::Killed;
    if (point == QLatin1String("none")) {
        QThread::msleep(ulong(delayMs));
    } else {
        const QString line = child.nextLine();
        reached = line.startsWith(QLatin1String("paused")) ? Reached::Paused
                  : line == QLatin1String("done")          ? Reached::Done
                                                           : Reached::Killed;
        if (reached == Reached::Killed)
            qWarning("child ended: %s", qPrintable(child.errorOutput()));
    }
    child.kill();
    return reached;
}

// Opens the demo group as a start does, seeding it from the file at `seedPath`.
auto openDemoSeededFrom(const QString& seedPath) {
    const QString seed = QString::fromUtf8([&] {
        QFile file(seedPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    LocalChamas::setSeedLoader([seed](QString) -> QCoro::Task<QString> { co_return seed; });
    auto opened = test::await(LocalChamas::open(kDemo));
    LocalChamas::setSeedLoader({});
    return opened;
}

void addPoints(const QStringList& points, const QList<int>& delays) {
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("delayMs");
    for (const QString& point : points)
        QTest::newRow(qPrintable(point)) << point << 0;
    for (int delay : delays)
        QTest::newRow(qPrintable(QStringLiteral("after %1 ms").arg(delay)))
            << QStringLiteral("none") << delay;
}

} // namespace

class TestStoreKills final : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;
    QString m_base;  // a group paid through half its months
    QString m_full;  // the same group paid through all of them, with twice the months
    QString m_small; // a small group, for the operations on single records
    QString m_seed;  // a small group as a seed file
    QByteArray m_emptyRecords, m_fullRecords, m_baseRecords, m_baseAndFullRecords, m_seededRecords;
    int m_seededUsers = 0;
    int m_seededParams = 0;

    // The store of a run's folder, reopened with the program's own open, after SQLite's check.
    std::shared_ptr<ChamaStore> reopened(const QString& tenant) {
        std::shared_ptr<ChamaStore> store = openSqliteStore(tenant).store;
        const QString file = QDir(AppDataDir::path()).filePath(storeFileName(tenant));
        const QString verdict = integrityOf(file);
        if (verdict != QLatin1String("ok"))
            qWarning("integrity check: %s", qPrintable(verdict));
        return verdict == QLatin1String("ok") ? store : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        m_base = m_files.filePath("base.json");
        m_full = m_files.filePath("full.json");
        m_small = m_files.filePath("small.json");
        m_seed = m_files.filePath("seed.json");
        const Json base = test::generatedExchange({150, 30, 15});
        const Json full = test::generatedExchange({150, 60, 60});
        Json seed = test::generatedExchange({30, 24, 24});
        seed["chama"] = "Kill test group";
        QVERIFY(test::generatedRecordCount(full) > 15000);
        QVERIFY(test::generatedRecordCount(base) > 7000);
        writeFile(m_base, Exchange::toText(base));
        writeFile(m_full, Exchange::toText(full));
        writeFile(m_small, Exchange::toText(test::generatedExchange({30, 24, 12})));
        writeFile(m_seed, Exchange::toText(seed));

        // What all and nothing look like, made in this process.
        test::TempDataDir dir;
        const auto store = openSqliteStore(kTenant).store;
        m_emptyRecords = recordsOf(*store);
        Exchange::apply(*store, base);
        m_baseRecords = recordsOf(*store);
        Exchange::apply(*store, full);
        m_baseAndFullRecords = recordsOf(*store);
        QVERIFY(m_baseRecords != m_baseAndFullRecords);
        const auto fullOnly = openSqliteStore(QStringLiteral("full.chama")).store;
        Exchange::apply(*fullOnly, full);
        m_fullRecords = recordsOf(*fullOnly);

        const auto seeded = openSqliteStore(kDemo).store;
        ChamaSeeder::seedChama(*seeded, QString::fromUtf8(Exchange::toText(seed)));
        m_seededRecords = recordsOf(*seeded);
        m_seededUsers = int(seeded->rows("users").size());
        m_seededParams = int(seeded->rows("params").size());
    }

    void applyIsAllOrNothing_data() { addPoints({"write:1", "write:9", "commit", "committed"}, {40, 250}); }
    void applyIsAllOrNothing() {
        QFETCH(QString, point);
        QFETCH(int, delayMs);
        test::TempDataDir dir;
        const Reached reached = killedRun({"apply", dir.path(), kTenant, m_full, point}, point, delayMs);
        QVERIFY(reached != Reached::Killed || point == QLatin1String("none"));
        const auto store = reopened(kTenant);
        QVERIFY(store);
        const QByteArray after = recordsOf(*store);
        if (point == QLatin1String("committed"))
            QVERIFY(after == m_fullRecords);
        else if (point != QLatin1String("none"))
            QVERIFY(after == m_emptyRecords);
        else
            QVERIFY(after == m_emptyRecords || after == m_fullRecords);
    }

    void applyOverStoredRecordsIsAllOrNothing_data() {
        addPoints({"write:1", "write:800", "commit", "committed"}, {150});
    }
    void applyOverStoredRecordsIsAllOrNothing() {
        QFETCH(QString, point);
        QFETCH(int, delayMs);
        test::TempDataDir dir;
        const Reached reached =
            killedRun({"apply", dir.path(), kTenant, m_full, point, m_base}, point, delayMs);
        QVERIFY(reached != Reached::Killed || point == QLatin1String("none"));
        const auto store = reopened(kTenant);
        QVERIFY(store);
        const QByteArray after = recordsOf(*store);
        if (point == QLatin1String("committed"))
            QVERIFY(after == m_baseAndFullRecords);
        else if (point != QLatin1String("none"))
            QVERIFY(after == m_baseRecords);
        else
            QVERIFY(after == m_baseRecords || after == m_baseAndFullRecords);
    }

    void seedingIsAllOrNothing_data() {
        addPoints({"write:1", "write:8", "write:12", "commit", "committed"}, {});
    }
    void seedingIsAllOrNothing() {
        QFETCH(QString, point);
        test::TempDataDir dir;
        QCOMPARE(killedRun({"seed", dir.path(), kDemo, m_seed, point}, point, 0), Reached::Paused);
        const auto store = reopened(kDemo);
        QVERIFY(store);
        if (point == QLatin1String("committed")) {
            QCOMPARE(store->meta("setup_version"), std::optional<QString>("2"));
            QCOMPARE(recordsOf(*store), m_seededRecords);
            QCOMPARE(int(store->rows("users").size()), m_seededUsers);
            QCOMPARE(int(store->rows("params").size()), m_seededParams);
        } else {
            QVERIFY(!ChamaSeeder::isSeeded(*store));
            QCOMPARE(recordsOf(*store), m_emptyRecords);
            QVERIFY(store->rows("params").isEmpty());
        }
    }

    // The register's whole opening (create step and seeding) killed at any moment: the next
    // opening finds the group whole or not yet there, and leaves it seeded. The file is made and
    // seeded aside: a kill must not leave an empty or unseeded file at the group's path.
    void aKilledOpeningIsFinishedByTheNext_data() { addPoints({}, {0, 1, 2, 4, 8, 20, 120}); }
    void aKilledOpeningIsFinishedByTheNext() {
        QFETCH(int, delayMs);
        test::TempDataDir dir;
        killedRun({"open", dir.path(), kDemo, m_seed}, "none", delayMs);
        if (QFile::exists(QDir(dir.path()).filePath(storeFileName(kDemo)))) {
            const auto store = reopened(kDemo);
            QVERIFY(store);
            QCOMPARE(store->meta("setup_version"), std::optional<QString>("2"));
            QCOMPARE(recordsOf(*store), m_seededRecords);
        }
        const auto opened = openDemoSeededFrom(m_seed);
        QVERIFY(opened.ok());
        QCOMPARE(recordsOf(**opened.value), m_seededRecords);
        QCOMPARE(int((*opened.value)->rows("users").size()), m_seededUsers);
        // Nothing of the killed making is left beside the file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{storeFileName(kDemo)});
        LocalChamas::forgetOpenStores();
    }

    // A start killed while it seeds the group's file aside leaves that making behind, with the
    // makings' lock naming a program that is gone: nothing is in place, and the next start makes
    // the group whole and removes what the killed one left.
    void aKilledMakingGoesAtTheNextStart_data() {
        addPoints({"write:1", "write:8", "commit", "committed"}, {});
    }
    void aKilledMakingGoesAtTheNextStart() {
        QFETCH(QString, point);
        test::TempDataDir dir;
        const QString name = storeFileName(kDemo);
        QCOMPARE(killedRun({"make", dir.path(), kDemo, m_seed, point}, point, 0), Reached::Paused);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(!left.contains(name), qPrintable(left.join(' ')));
        QVERIFY2(left.contains(name + ".making.lock"), qPrintable(left.join(' ')));
        QVERIFY2(
            left.filter(QRegularExpression("^" + QRegularExpression::escape(name) + "\\.new-[0-9a-f]{16}$"))
                    .size() == 1,
            qPrintable(left.join(' ')));

        const auto opened = openDemoSeededFrom(m_seed);
        QVERIFY(opened.ok());
        QCOMPARE(recordsOf(**opened.value), m_seededRecords);
        QCOMPARE(int((*opened.value)->rows("users").size()), m_seededUsers);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        LocalChamas::forgetOpenStores();
    }

    void renameIsAllOrNothing_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("oldKey");
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("delayMs");
        for (const auto& [table, key] : {std::pair{"members", "M0007"}, std::pair{"loans", "L0007-001"}})
            for (const char* point : {"write:1", "write:2", "commit", "committed", "none"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(table, point)))
                    << QString(table) << QString(key) << QString(point) << 2;
    }
    void renameIsAllOrNothing() {
        QFETCH(QString, table);
        QFETCH(QString, oldKey);
        QFETCH(QString, point);
        QFETCH(int, delayMs);
        const QString newKey = QStringLiteral("NEW-") + oldKey;
        test::TempDataDir dir;
        const Reached reached =
            killedRun({"rename", dir.path(), kTenant, table, oldKey, newKey, point, m_small}, point, delayMs);
        QVERIFY(reached == Reached::Paused || point == QLatin1String("none"));
        const auto store = reopened(kTenant);
        QVERIFY(store);
        // Every row that names the key, in the record itself and in the tables that refer to it.
        const QString column =
            table == QLatin1String("members") ? QStringLiteral("memberNumber") : QStringLiteral("loanCode");
        QStringList tables;
        for (const EntityDef& e : entities())
            if (e.hasColumn(column) && e.table != table)
                tables << e.table;
        const auto count = [&](const QString& key) {
            int n = store->value(table, entity(table).keyField(), key, "id").isNull() ? 0 : 1;
            for (const QString& t : tables)
                for (const Row& row : store->rows(t))
                    n += row.value(column).toString() == key ? 1 : 0;
            return n;
        };
        const int before = count(oldKey);
        const int after = count(newKey);
        QVERIFY(before + after > 3);
        if (point == QLatin1String("committed"))
            QCOMPARE(before, 0);
        else if (point != QLatin1String("none"))
            QCOMPARE(after, 0);
        else
            QVERIFY(before == 0 || after == 0);
    }

    void repaymentThatClosesALoanIsAllOrNothing_data() {
        addPoints({"write:1", "write:2", "commit", "committed"}, {1, 5});
    }
    void repaymentThatClosesALoanIsAllOrNothing() {
        QFETCH(QString, point);
        QFETCH(int, delayMs);
        const QString loan = QStringLiteral("L0005-013"); // open in the base group, with three repayments
        test::TempDataDir dir;
        const Reached reached =
            killedRun({"repay", dir.path(), kTenant, loan, point, m_small}, point, delayMs);
        QVERIFY(reached == Reached::Paused || point == QLatin1String("none"));
        const auto store = reopened(kTenant);
        QVERIFY(store);
        int repayments = 0;
        for (const Row& row : store->rows("repayments"))
            repayments += row.value("loanCode").toString() == loan ? 1 : 0;
        const QString status = store->value("loans", "code", loan, "status").toString();
        if (point == QLatin1String("committed") || (point == QLatin1String("none") && repayments == 4)) {
            QCOMPARE(repayments, 4);
            QCOMPARE(status, QString("Fully Paid"));
        } else {
            QCOMPARE(repayments, 3);
            QCOMPARE(status, QString("Active"));
        }
    }
};

QTEST_GUILESS_MAIN(TestStoreKills)
#include "TestStoreKills.moc"
