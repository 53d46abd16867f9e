/*
 * Checks an index that gives each distinct string key the next number, starting at 0, and finds
 * keys and numbers from each other. The first test replays short lists of additions and predicts
 * each answer from a lookup made just before. The second adds thousands of keys and then asks for
 * them again, since numbers handed out early must survive later growth.
 */
#include "data/util/KeyIndex.h"

#include <QTest>

#include <string>

using namespace vorimo;

class TestKeyIndex final : public QObject {
    Q_OBJECT

private slots:
    void numbersKeysInOrderOfFirstAppearance_data();
    void numbersKeysInOrderOfFirstAppearance();
    void keepsEveryKeyThroughGrowth();
};

void TestKeyIndex::numbersKeysInOrderOfFirstAppearance_data() {
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("distinct");

    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("distinct") << QStringList{"C1", "C2", "C3"} << QStringList{"C1", "C2", "C3"};
    QTest::newRow("repeated") << QStringList{"C2", "C1", "C2", "C1", "C3"} << QStringList{"C2", "C1", "C3"};
    // The two long keys share their first 40 characters, so comparing only a prefix of that length
    // would merge them.
    QTest::newRow("empty and long keys") << QStringList{"", QString(40, 'K'), "", QString(41, 'K')}
                                         << QStringList{"", QString(40, 'K'), QString(41, 'K')};
    QTest::newRow("case counts") << QStringList{"c1", "C1"} << QStringList{"c1", "C1"};
}

void TestKeyIndex::numbersKeysInOrderOfFirstAppearance() {
    QFETCH(QStringList, added);
    QFETCH(QStringList, distinct);

    KeyIndex index(1);
    for (const QString& key : added) {
        // The lookup has to come before add, because afterwards the key is present either way and
        // a repeated key would look like a new one.
        const std::optional<std::size_t> before = index.find(key.toStdString());
        const auto [number, fresh] = index.add(key.toStdString());
        QCOMPARE(fresh, !before.has_value());
        // A known key returns its old number and a new one takes the last place. For C2, C1, C2,
        // C1, C3 the numbers are 0, 1, 0, 1, 2.
        if (before)
            QCOMPARE(number, *before);
        else
            QCOMPARE(number, index.size() - 1);
    }
    QCOMPARE(index.size(), std::size_t(distinct.size()));
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        QCOMPARE(QString::fromStdString(index.key(std::size_t(i))), distinct.at(i));
        QCOMPARE(index.find(distinct.at(i).toStdString()), std::optional(std::size_t(i)));
    }
    QCOMPARE(index.find("absent"), std::nullopt);
}

// Far more keys than expected, so that the table grows several times under them.
void TestKeyIndex::keepsEveryKeyThroughGrowth() {
    KeyIndex index;
    constexpr std::size_t kKeys = 20000;
    for (std::size_t i = 0; i < kKeys; ++i)
        QVERIFY(index.add("K-" + std::to_string(i)).second);
    // Adding every seventh key again must report it as known, and the size checked next must still
    // be 20000.
    for (std::size_t i = 0; i < kKeys; i += 7)
        QVERIFY(!index.add("K-" + std::to_string(i)).second);
    QCOMPARE(index.size(), kKeys);
    for (std::size_t i = 0; i < kKeys; ++i)
        QCOMPARE(index.find("K-" + std::to_string(i)), std::optional(i));
    // The loop stopped at K-19999, so K-20000 is the nearest key that was never added.
    QCOMPARE(index.find("K-" + std::to_string(kKeys)), std::nullopt);
}

QTEST_APPLESS_MAIN(TestKeyIndex)
#include "TestKeyIndex.moc"
