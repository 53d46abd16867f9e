#include "data/util/Money.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vorimo;

class TestMoney final : public QObject {
    Q_OBJECT

private slots:
    // Half away from zero on the digits the value is written with, not on its binary product
    // with a power of ten.
    void decimalUnitsRoundTheWrittenDigits_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("units");
        QTest::newRow("7.125 % in hundredths of a percent") << 0.07125 << 4 << 713.0;
        QTest::newRow("0.125 % in hundredths of a percent") << 0.00125 << 4 << 13.0;
        QTest::newRow("1.005 in cents") << 1.005 << 2 << 101.0;
        QTest::newRow("2.675 in cents") << 2.675 << 2 << 268.0;
        QTest::newRow("0.285 in whole percent") << 0.285 << 2 << 29.0;
        QTest::newRow("negative, away from zero") << -2.675 << 2 << -268.0;
        QTest::newRow("below the half") << 2.674999 << 2 << 267.0;
        QTest::newRow("exact stays") << 2.67 << 2 << 267.0;
        QTest::newRow("a sum's noise") << 1350.35 + 1000.3 + 349.35 << 2 << 270000.0;
        QTest::newRow("carried through nines") << 9.995 << 2 << 1000.0;
        QTest::newRow("whole units") << 2.5 << 0 << 3.0;
        QTest::newRow("below the first digit") << 0.004 << 2 << 0.0;
        QTest::newRow("half at the first digit") << 0.005 << 2 << 1.0;
        QTest::newRow("negative to zero, no -0") << -0.004 << 2 << 0.0;
        QTest::newRow("tens") << 1235.0 << -1 << 124.0;
        QTest::newRow("thousands") << 123499.99 << -3 << 123.0;
        QTest::newRow("large") << 1.0e17 << 2 << 1.0e19;
        QTest::newRow("zero") << 0.0 << 2 << 0.0;
    }
    void decimalUnitsRoundTheWrittenDigits() {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(double, units);
        const double answer = amounts::decimalUnits(value, places);
        QCOMPARE(answer, units);
        QVERIFY(!std::signbit(answer) || answer != 0);
    }

    // The stored figures' roundings take the same decimal digits as the texts: half away from
    // zero on the value as written, never on its binary product with a hundred.
    void storedRoundingsTakeTheWrittenDigits_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("cents");
        QTest::addColumn<double>("units");
        QTest::newRow("half a cent, binary below") << 1.005 << 1.01 << 1.0;
        QTest::newRow("half a cent on thousands") << 10000.005 << 10000.01 << 10000.0;
        QTest::newRow("carried to a whole") << 9.995 << 10.0 << 10.0;
        QTest::newRow("negative, away from zero") << -2.675 << -2.68 << -3.0;
        QTest::newRow("below the half") << 10000.004999 << 10000.0 << 10000.0;
        QTest::newRow("exact cents stay") << 1000.01 << 1000.01 << 1000.0;
        QTest::newRow("a sum's noise") << 1350.35 + 1000.3 + 349.35 << 2700.0 << 2700.0;
        QTest::newRow("half a unit") << 2.5 << 2.5 << 3.0;
        QTest::newRow("negative half a unit") << -2.5 << -2.5 << -3.0;
        QTest::newRow("just below half a unit") << 2.4999999999999996 << 2.5 << 2.0;
        QTest::newRow("negative to zero, no -0") << -0.004 << 0.0 << 0.0;
        QTest::newRow("large") << 1.0e15 + 0.5 << 1.0e15 + 0.5 << 1.0e15 + 1;
    }
    void storedRoundingsTakeTheWrittenDigits() {
        QFETCH(double, value);
        QFETCH(double, cents);
        QFETCH(double, units);
        const double toCents = amounts::roundToCents(value);
        const double toUnits = amounts::roundToUnits(value);
        QCOMPARE(toCents, cents);
        QCOMPARE(toUnits, units);
        QVERIFY(!std::signbit(toCents) || toCents != 0);
        QVERIFY(!std::signbit(toUnits) || toUnits != 0);
    }

    // Every half cent from 0.005 to 19,999.995 (one in fifteen of which rounds the other way on its
    // binary value), and every tenth of them negative: the stored cents are the cents a text shows.
    void storedCentsAreTheShownCentsAtEveryHalfCent() {
        int differ = 0;
        for (qint64 k = 0; k < 2'000'000; ++k) {
            const double value = double(2 * k + 1) / 200.0;
            for (const double v : {value, k % 10 == 0 ? -value : value}) {
                const double stored = amounts::roundToCents(v);
                if (stored != amounts::decimalUnits(v, 2) / 100.0) {
                    ++differ;
                    if (differ < 4)
                        qWarning("%.3f is stored as %.17g", v, stored);
                }
            }
        }
        QCOMPARE(differ, 0);
    }

    void storedRoundingsKeepWhatIsNoNumber() {
        QVERIFY(std::isnan(amounts::roundToCents(std::numeric_limits<double>::quiet_NaN())));
        QVERIFY(std::isnan(amounts::roundToUnits(std::numeric_limits<double>::quiet_NaN())));
        QCOMPARE(amounts::roundToCents(std::numeric_limits<double>::infinity()),
                 std::numeric_limits<double>::infinity());
        QCOMPARE(amounts::roundToUnits(-std::numeric_limits<double>::infinity()),
                 -std::numeric_limits<double>::infinity());
    }

    void decimalUnitsKeepWhatIsNoNumber() {
        QVERIFY(std::isnan(amounts::decimalUnits(std::numeric_limits<double>::quiet_NaN(), 2)));
        QCOMPARE(amounts::decimalUnits(std::numeric_limits<double>::infinity(), 2),
                 std::numeric_limits<double>::infinity());
        QCOMPARE(amounts::decimalUnits(1.0e307, 10), std::numeric_limits<double>::infinity());
    }
};

QTEST_MAIN(TestMoney)
#include "TestMoney.moc"
