/*
 * Pins the arithmetic of a column of rows whose heights are estimated until measured. One group of
 * slots asks for tops, the total height and the row at a height; another for the rows a view
 * shows, those within reach and the order to build them in. The data-driven slots take their
 * numbers from the slot of the same name ending in _data. Most cases use ten rows of 40 px with 10
 * px between them, so row n starts at 50 * n and the total is 10 * 40 + 9 * 10 = 490.
 */
#include "ui/layout/RowGeometry.h"

#include <QtTest>

using namespace vorimo;

namespace {

using RowGeometryMeasures = QList<QPair<int, int>>;

// Ten rows of 40 px estimated, 10 apart (tops 0, 50, 100, ... 450), some measured at width 300.
RowGeometry tenRowsMeasured(const RowGeometryMeasures& measured) {
    // Arguments are the row count, the estimated height and the spacing.
    RowGeometry geometry(10, 40, 10);
    // The order of the list matters, because the height measured first becomes the estimate of the
    // unmeasured rows.
    for (const auto& [index, height] : measured)
        geometry.setMeasured(index, height, 300);
    return geometry;
}

} // namespace

class TestRowGeometry final : public QObject {
    Q_OBJECT

private slots:
    // Tops and the total height, before and after measuring: the first row measured stands for
    // every row not yet measured.
    void topsFollowMeasures_data() {
        QTest::addColumn<RowGeometryMeasures>("measured");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("total");
        using M = RowGeometryMeasures;
        QTest::newRow("estimated, first row") << M{} << 0 << 0 << 490;
        QTest::newRow("estimated, last row") << M{} << 9 << 450 << 490;
        // Every row now counts as 60: three rows and three gaps put row 3 at 210, and the total is
        // 600 + 90.
        QTest::newRow("first measure replaces the estimate") << M{{0, 60}} << 3 << 210 << 690;
        // Row 5 came first, so 20 is the estimate and row 2 alone is 100: the top of row 3 is 30 +
        // 30 + 110 = 170, the total 9 * 20 + 100 + 90 = 370.
        QTest::newRow("first measured is the estimate, later ones only themselves")
            << M{{5, 20}, {2, 100}} << 3 << 170 << 370;
        QTest::newRow("row above the one asked moves it") << M{{0, 40}, {1, 140}} << 2 << 200 << 590;
        QTest::newRow("row below the one asked leaves it") << M{{0, 40}, {8, 140}} << 2 << 100 << 590;
    }
    void topsFollowMeasures() {
        QFETCH(RowGeometryMeasures, measured);
        QFETCH(int, row);
        QFETCH(int, top);
        QFETCH(int, total);
        const RowGeometry geometry = tenRowsMeasured(measured);
        QCOMPARE(geometry.topOf(row), top);
        QCOMPARE(geometry.totalHeight(), total);
    }

    // The row at a height: the last one starting at or above it, spacing belonging to the row above.
    void rowAtAHeight_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("row");
        QTest::newRow("above the rows") << -30 << 0;
        QTest::newRow("top of the first") << 0 << 0;
        // Row 0 covers 0 to 39, and 40 to 49 still answer row 0.
        QTest::newRow("in the spacing after the first") << 45 << 0;
        QTest::newRow("top of the second") << 50 << 1;
        QTest::newRow("inside the fifth") << 239 << 4;
        QTest::newRow("last pixel") << 489 << 9;
        // Heights outside the column are clamped to the first or last row; -1 is kept for a
        // geometry with no rows.
        QTest::newRow("below the rows") << 5000 << 9;
    }
    void rowAtAHeight() {
        QFETCH(int, y);
        QFETCH(int, row);
        QCOMPARE(RowGeometry(10, 40, 10).rowAtY(y), row);
    }

    // What the view shows and what lies within reach (a screen above and below it).
    void viewAndReach_data() {
        QTest::addColumn<QRect>("view");
        QTest::addColumn<int>("firstIn");
        QTest::addColumn<int>("lastIn");
        QTest::addColumn<int>("firstWhole");
        QTest::addColumn<int>("lastWhole");
        QTest::addColumn<int>("reachFirst");
        QTest::addColumn<int>("reachLast");
        QTest::newRow("at the top") << QRect(0, 0, 300, 100) << 0 << 1 << 0 << 1 << 0 << 3;
        // The view covers 120 to 219, cutting row 2 (100 to 139) and row 4 (200 to 239). Its
        // reach, 20 to 319, touches rows 0 to 6.
        QTest::newRow("cutting rows at both edges") << QRect(0, 120, 300, 100) << 2 << 4 << 3 << 3 << 0 << 6;
        // At 145 the view skips row 2, which ended at 139, yet the reach from 45 still takes row
        // 0, whose spacing that is.
        QTest::newRow("top edge in the spacing") << QRect(0, 145, 300, 100) << 3 << 4 << 3 << 4 << 0 << 6;
        QTest::newRow("row's last pixel is the view's first")
            << QRect(0, 139, 300, 100) << 2 << 4 << 3 << 3 << 0 << 6;
        QTest::newRow("at the foot") << QRect(0, 390, 300, 100) << 8 << 9 << 8 << 9 << 5 << 9;
        QTest::newRow("taller than the rows") << QRect(0, 0, 300, 900) << 0 << 9 << 0 << 9 << 0 << 9;
        QTest::newRow("no row wholly in view") << QRect(0, 10, 300, 20) << 0 << 0 << -1 << -1 << 0 << 0;
        QTest::newRow("just below every row") << QRect(0, 540, 300, 100) << -1 << -1 << -1 << -1 << 8 << 9;
        // The reach starts at 800, past the end at 490, so the range is empty, written as 0 to -1.
        QTest::newRow("far below every row") << QRect(0, 900, 300, 100) << -1 << -1 << -1 << -1 << 0 << -1;
        QTest::newRow("empty view") << QRect() << -1 << -1 << -1 << -1 << 0 << -1;
    }
    void viewAndReach() {
        QFETCH(QRect, view);
        const RowGeometry geometry(10, 40, 10);
        QTEST(geometry.firstInView(view), "firstIn");
        QTEST(geometry.lastInView(view), "lastIn");
        QTEST(geometry.firstWhollyIn(view), "firstWhole");
        QTEST(geometry.lastWhollyIn(view), "lastWhole");
        const RowGeometry::Range reach = geometry.reach(view);
        QTEST(reach.first, "reachFirst");
        QTEST(reach.last, "reachLast");
    }

    // Rows are built nearest the view first: those in it in list order, then outward.
    void nearestFirst() {
        const RowGeometry geometry(10, 40, 10);
        // Rows 4 and 5 are in view (200 to 299). Row 6 starts at 300, right below, while row 3
        // ends at 189, so row 6 comes first.
        const QList<int> order = geometry.byNearness({0, 9}, QRect(0, 200, 300, 100));
        QCOMPARE(order, (QList<int>{4, 5, 6, 3, 7, 2, 8, 1, 9, 0}));
    }

    // A measure at another width is no measure at this one; a forgotten one is asked again.
    void measuredAtAWidth() {
        RowGeometry geometry(3, 40, 0);
        QVERIFY(!geometry.isMeasuredAt(1, 300));
        // The return value tells whether the height changed: 40 equals the estimate, though the
        // row now counts as measured.
        QVERIFY(geometry.setMeasured(1, 40, 300) == false);
        QVERIFY(geometry.isMeasuredAt(1, 300));
        QVERIFY(!geometry.isMeasuredAt(1, 420));
        QVERIFY(geometry.setMeasured(1, 60, 420));
        // Row 0 keeps the estimate of 40 from the first measure, so 40 + 60 = 100.
        QCOMPARE(geometry.topOf(2), 100);
        geometry.forgetMeasure(1);
        QVERIFY(!geometry.isMeasuredAt(1, 420));
        // Forgetting drops only the claim to be measured; the height stays, so the layout does not
        // jump.
        QCOMPARE(geometry.heightOf(1), 60);
    }

    void noRows() {
        const RowGeometry geometry(0, 40, 10);
        // No rows means no spacing either: the total must not turn into -10.
        QCOMPARE(geometry.totalHeight(), 0);
        QCOMPARE(geometry.rowAtY(10), -1);
        QCOMPARE(geometry.firstInView(QRect(0, 0, 100, 100)), -1);
        QVERIFY(geometry.reach(QRect(0, 0, 100, 100)).isEmpty());
        QVERIFY(geometry.all().isEmpty());
    }
};

// The Q_OBJECT class lives in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestRowGeometry)
#include "TestRowGeometry.moc"
