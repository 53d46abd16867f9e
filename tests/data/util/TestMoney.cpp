#include "data/util/Money.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vorimo;

namespace {

// QCOMPARE takes doubles within a part in 10^12 as equal, which hides a lost cent on billions.
QString exactDigits(double value) {
    return QString::number(value, 'g', 17);
}

} // namespace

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
        QCOMPARE(exactDigits(answer), exactDigits(units));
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
        QTest::newRow("a hair below half a unit in binary") << 2.4999999999999996 << 2.5 << 3.0;
        QTest::newRow("really below half a unit") << 2.4999999 << 2.5 << 2.0;
        QTest::newRow("really below half a cent") << 2.674999999 << 2.67 << 3.0;
        QTest::newRow("negative to zero, no -0") << -0.004 << 0.0 << 0.0;
        QTest::newRow("large") << 1.0e15 + 0.5 << 1.0e15 + 0.5 << 1.0e15 + 1;
    }
    void storedRoundingsTakeTheWrittenDigits() {
        QFETCH(double, value);
        QFETCH(double, cents);
        QFETCH(double, units);
        const double toCents = amounts::roundToCents(value);
        const double toUnits = amounts::roundToUnits(value);
        QCOMPARE(exactDigits(toCents), exactDigits(cents));
        QCOMPARE(exactDigits(toUnits), exactDigits(units));
        QVERIFY(!std::signbit(toCents) || toCents != 0);
        QVERIFY(!std::signbit(toUnits) || toUnits != 0);
    }

    // Products that are halves in decimals but land a hair below (or above) in binary round as the
    // halves they are, stored and shown alike; exact and large figures keep their digits.
    void productsThatAreHalvesRoundAway_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("units");
        QTest::newRow("3000 at 7.25 %") << 3000 * 0.0725 << 0 << 218.0;
        QTest::newRow("750 at 29 %") << 750 * 0.29 << 0 << 218.0;
        QTest::newRow("750 at 29 % and interest") << 750 * 0.29 + 70 << 0 << 288.0;
        QTest::newRow("negative, away from zero") << -3000 * 0.0725 << 0 << -218.0;
        QTest::newRow("3.00 at 7.5 % in cents") << 3.0 * 0.075 << 2 << 23.0;
        QTest::newRow("4.60 at 32.5 % in cents") << 4.6 * 0.325 << 2 << 150.0;
        QTest::newRow("an exact half cent stays") << 0.1 * 5 + 0.005 << 2 << 51.0;
        QTest::newRow("a rate's product in hundredths of a percent") << 0.0725 * 0.5 << 4 << 363.0;
        QTest::newRow("ten billions keep their cents") << 12345678901.23 + 0.01 << 2 << 1234567890124.0;
        QTest::newRow("the largest amount stays") << 999'999'999'999.99 << 2 << 99'999'999'999'999.0;
        QTest::newRow("half a cent on a hundred billions") << 123456789012.345 << 2 << 12345678901235.0;
        QTest::newRow("past a double's digits the half stays") << 1.0e15 + 0.5 << 0 << 1.0e15 + 1;
    }
    void productsThatAreHalvesRoundAway() {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(double, units);
        QCOMPARE(exactDigits(amounts::decimalUnits(value, places)), exactDigits(units));
        if (places == 0)
            QCOMPARE(exactDigits(amounts::roundToUnits(value)), exactDigits(units));
        if (places == 2)
            QCOMPARE(exactDigits(amounts::roundToCents(value)), exactDigits(units / 100.0));
    }

    // Whole principals at every quarter percent up to 50 %, and principals in cents at every quarter
    // percent up to 30 %: the interest to whole units and to cents is the exact product's, halves
    // away from zero, and the stored figure is the one shown.
    void quarterPercentProductsAreTheExactOnes() {
        int halves = 0;
        int wrong = 0;
        for (qint64 principal = 1; principal <= 20'000; ++principal) {
            for (qint64 quarters = 1; quarters <= 200; ++quarters) {
                // principal x quarters / 400, exactly, to whole units.
                const qint64 exact = (2 * principal * quarters + 400) / 800;
                halves += (principal * quarters) % 400 == 200;
                const double product = double(principal) * (double(quarters) / 400.0);
                const double stored = amounts::roundToUnits(product);
                if (stored != double(exact) || amounts::decimalUnits(product, 0) != double(exact)) {
                    if (++wrong < 4)
                        qWarning("%lld at %lld quarter percent is %.17g, stored as %.17g", principal,
                                 quarters, product, stored);
                }
            }
        }
        for (qint64 cents = 1; cents <= 100'000; ++cents) {
            for (qint64 quarters = 1; quarters <= 120; ++quarters) {
                const qint64 exact = (2 * cents * quarters + 400) / 800;
                const double product = (double(cents) / 100.0) * (double(quarters) / 400.0);
                const double stored = amounts::roundToCents(product);
                if (stored != double(exact) / 100.0 || amounts::decimalUnits(product, 2) != double(exact)) {
                    if (++wrong < 8)
                        qWarning("%lld cents at %lld quarter percent is %.17g, stored as %.17g", cents,
                                 quarters, product, stored);
                }
            }
        }
        QVERIFY(halves > 0);
        QCOMPARE(wrong, 0);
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
