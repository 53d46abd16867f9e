#include "support/main/TestMain.h"

#include "ui/blocks/CollapsingHeader.h"

#include <QtTest>

using namespace vorimo;

class TestCollapsingHeader final : public QObject {
    Q_OBJECT

private slots:
    // The bar's navy and its title come in together over the last stretch of the travel, as
    // long as the bar is high; nothing before it.
    void opacitiesFollowTheFraction_data() {
        QTest::addColumn<qreal>("fraction");
        QTest::addColumn<int>("travel");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<qreal>("opacity");
        // The member record's header: 300 high under a bar of 56, so 244 of travel.
        QTest::newRow("expanded") << 0.0 << 244 << 56 << 0.0;
        QTest::newRow("collapsed") << 1.0 << 244 << 56 << 1.0;
        QTest::newRow("halfway, before the fade") << 0.5 << 244 << 56 << 0.0;
        QTest::newRow("where the fade starts") << 1.0 - 56.0 / 244 << 244 << 56 << 0.0;
        QTest::newRow("halfway through the fade") << 1.0 - 28.0 / 244 << 244 << 56 << 0.5;
        QTest::newRow("below the range") << -0.5 << 244 << 56 << 0.0;
        QTest::newRow("above the range") << 1.5 << 244 << 56 << 1.0;
        // A header shorter than twice the bar fades over its whole travel.
        QTest::newRow("short travel, a quarter") << 0.25 << 40 << 56 << 0.25;
        QTest::newRow("no travel, collapsed") << 1.0 << 0 << 56 << 1.0;
        // A bar of no height has no stretch to fade over: all or nothing.
        QTest::newRow("no bar, nearly collapsed") << 0.99 << 244 << 0 << 0.0;
        QTest::newRow("no bar, collapsed") << 1.0 << 244 << 0 << 1.0;
    }
    void opacitiesFollowTheFraction() {
        QFETCH(qreal, fraction);
        QFETCH(int, travel);
        QFETCH(int, barHeight);
        QFETCH(qreal, opacity);
        const CollapsingHeader::Opacities got = CollapsingHeader::opacitiesAt(fraction, travel, barHeight);
        // Compared with an allowance: 0 does not compare fuzzily.
        QVERIFY2(qAbs(got.bar - opacity) < 1e-9, qPrintable(QString::number(got.bar)));
        QVERIFY2(qAbs(got.title - opacity) < 1e-9, qPrintable(QString::number(got.title)));
    }

    void theFractionFollowsTheExtent_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<qreal>("fraction");
        QTest::newRow("at the top") << 300 << 300 << 56 << 0.0;
        QTest::newRow("gone under the bar") << 300 << 56 << 56 << 1.0;
        QTest::newRow("scrolled by 100") << 300 << 200 << 56 << 100.0 / 244;
        QTest::newRow("pulled below its height") << 300 << 340 << 56 << 0.0;
        QTest::newRow("past the bar") << 300 << 0 << 56 << 1.0;
        QTest::newRow("no taller than the bar") << 56 << 56 << 56 << 0.0;
    }
    void theFractionFollowsTheExtent() {
        QFETCH(int, height);
        QFETCH(int, extent);
        QFETCH(int, barHeight);
        QFETCH(qreal, fraction);
        const qreal got = CollapsingHeader::collapseFraction(height, extent, barHeight);
        QVERIFY2(qAbs(got - fraction) < 1e-9, qPrintable(QString::number(got)));
    }
};

QTEST_MAIN(TestCollapsingHeader)
#include "TestCollapsingHeader.moc"
