// Copies of the program started together on a group whose file is not made yet (a double-click
// twice) each open the whole group. The file is made and seeded once, aside, and moved into place
// whole; another copy waits for that making or finds the file in place, and neither seeds it again
// nor removes what the other is making. Each copy is a child process (tests/support/child) that
// opens the group through the register once the test tells it to, all of them at once.
#include "data/exchange/Exchange.h"
#include "data/groups/LocalChamas.h"
#include "data/store/SqliteChamaStore.h"
#include "support/AwaitTask.h"
#include "support/ExchangeGenerator.h"
#include "support/StoreChildProcess.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace vorimo;

namespace {

const QString kStartsTenant = QStringLiteral("demo.chama");

// The group's records as the exchange exports them: no ids, no time stamps.
QByteArray startedRecords(ChamaStore& store) {
    return QByteArray::fromStdString(Exchange::exportDocument(store)["records"].dump());
}

} // namespace

class TestNewGroupStarts final : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;
    QString m_seed;
    QByteArray m_seededRecords;
    qsizetype m_seededUsers = 0;

private slots:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        m_seed = m_files.filePath("seed.json");
        Json seed = test::generatedExchange({4, 3, 3});
        seed["chama"] = "Start test group";
        const QByteArray text = Exchange::toText(seed);
        QFile file(m_seed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
        file.close();

        // The group as one start alone makes it.
        test::TempDataDir dir;
        const QString seedText = QString::fromUtf8(text);
        LocalChamas::setSeedLoader([seedText](QString) -> QCoro::Task<QString> { co_return seedText; });
        const auto opened = test::await(LocalChamas::open(kStartsTenant));
        LocalChamas::setSeedLoader({});
        QVERIFY(opened.ok());
        m_seededRecords = startedRecords(**opened.value);
        m_seededUsers = (*opened.value)->rows("users").size();
        QVERIFY(m_seededUsers > 4);
        LocalChamas::forgetOpenStores();
    }

    void copiesStartedTogetherEachOpenTheWholeGroup_data() {
        QTest::addColumn<int>("copies");
        for (int pair = 1; pair <= 20; ++pair)
            QTest::newRow(qPrintable(QStringLiteral("two copies, %1").arg(pair))) << 2;
        for (int three = 1; three <= 4; ++three)
            QTest::newRow(qPrintable(QStringLiteral("three copies, %1").arg(three))) << 3;
    }
    void copiesStartedTogetherEachOpenTheWholeGroup() {
        QFETCH(int, copies);
        test::TempDataDir dir;
        std::vector<std::unique_ptr<test::StoreChildProcess>> children;
        for (int i = 0; i < copies; ++i)
            children.push_back(std::make_unique<test::StoreChildProcess>(
                QStringList{"start", dir.path(), kStartsTenant, m_seed}));
        for (const auto& child : children)
            QCOMPARE(child->nextLine(), QString("ready"));
        for (const auto& child : children)
            child->tell("go");
        for (const auto& child : children) {
            const QString line = child->nextLine();
            QVERIFY2(line == QLatin1String("done"), qPrintable(child->errorOutput()));
            QVERIFY(child->waitForExit());
            QVERIFY(child->exitedNormally());
            QCOMPARE(child->exitCode(), 0);
        }
        // The group's file alone is left, whole and seeded once.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{storeFileName(kStartsTenant)});
        const auto store = openSqliteStore(kStartsTenant).store;
        QCOMPARE(store->meta("setup_version"), std::optional<QString>("2"));
        QCOMPARE(startedRecords(*store), m_seededRecords);
        QCOMPARE(store->rows("users").size(), m_seededUsers);
    }
};

QTEST_GUILESS_MAIN(TestNewGroupStarts)
#include "TestNewGroupStarts.moc"
