/*
 * Checks the number work under the charts, with no widget involved: values become an axis range, a
 * range and a plot rectangle become points or bars, and those become curves, hit indices and
 * tooltip boxes. Several tests feed one result into the next call, such as barRange() into
 * barRects() and yOf(). The test functions share no state, so they can run in any order. Where a
 * function has a _data partner, Qt Test runs that first and then the function once for each row,
 * and the QFETCH names must match the column names.
 */
#include "ui/charts/ChartGeometry.h"

#include "support/ColumnMetaTypes.h"

#include <QtTest>

#include <cmath>

using namespace vorimo;

// Has to stand outside the anonymous namespace below, because the macro specialises a Qt template;
// the tables use lists of doubles as a column.
Q_DECLARE_METATYPE(QList<double>)

namespace {

// Keeps a blank label as an empty string instead of dropping it, so a comparison also checks which
// position is blank.
QStringList texts(const QList<AxisLabel>& labels) {
    QStringList out;
    for (const AxisLabel& l : labels)
        out.append(l.text);
    return out;
}

} // namespace

class TestChartGeometry final : public QObject {
    Q_OBJECT

private slots:
    // Apart from 1,000 and 1,000,000, the tops fit one rule: the largest value times 1.2, rounded
    // up in steps of that value's own power of ten. 87 gives 104.4 and, in tens, 110; 45,000 gives
    // 54,000 and then 60,000. With no value above zero the top is 10, so an axis that starts at 0
    // still has height.
    void niceMax_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("top");
        QTest::newRow("none") << QList<double>{} << 10.0;
        QTest::newRow("zero") << QList<double>{0} << 10.0;
        QTest::newRow("negative only") << QList<double>{-5, -7300} << 10.0;
        QTest::newRow("1") << QList<double>{1} << 2.0;
        QTest::newRow("9") << QList<double>{9} << 11.0;
        QTest::newRow("87") << QList<double>{87} << 110.0;
        QTest::newRow("100") << QList<double>{100} << 200.0;
        // The step is one power smaller here: 1,200 is already a whole number of hundreds and
        // stays, while steps of 1,000 would lift it to 2,000. The row for 100 does go from 120 up
        // to 200.
        QTest::newRow("1000, not 2000") << QList<double>{1000} << 1200.0;
        QTest::newRow("1234") << QList<double>{1234} << 2000.0;
        QTest::newRow("45000") << QList<double>{45000} << 60000.0;
        QTest::newRow("250000") << QList<double>{250000} << 300000.0;
        QTest::newRow("1000000") << QList<double>{1000000} << 1200000.0;
        QTest::newRow("largest of several") << QList<double>{-3, 87, 12} << 110.0;
        QTest::newRow("0.5, a fraction") << QList<double>{0.5} << 0.6;
        // NaN stands first on purpose: a running maximum that starts from it would keep it, since
        // each comparison with NaN is false.
        QTest::newRow("NaN skipped") << QList<double>{std::nan(""), 9} << 11.0;
    }
    void niceMax() {
        QFETCH(QList<double>, values);
        QFETCH(double, top);
        // An absolute tolerance absorbs the rounding of fractions such as 0.6, and 17 digits in
        // the message are enough to tell two neighbouring doubles apart.
        QVERIFY2(std::abs(ChartGeometry::niceMax(values) - top) < 1e-9,
                 qPrintable(QString::number(ChartGeometry::niceMax(values), 'g', 17)));
    }

    // A lowest value above zero is taken times 0.8 and rounded down to tens: 12,345 gives 9,876
    // and then 9,870, while 5 gives 4 and then 0. Below zero the factor is 1.2 and the rounding
    // goes away from zero, so -7,300 gives -8,760 and then -9,000.
    void lineMinY_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("minY");
        QTest::newRow("no points") << QList<double>{} << 0.0;
        QTest::newRow("12345") << QList<double>{20000, 12345, 15000} << 9870.0;
        QTest::newRow("5") << QList<double>{5, 40} << 0.0;
        QTest::newRow("0") << QList<double>{0, 40} << 0.0;
        // Below zero the foot reaches past the lowest value.
        QTest::newRow("-7300") << QList<double>{12000, -7300, 4000} << -9000.0;
        QTest::newRow("-5") << QList<double>{-5, 3} << -6.0;
    }
    void lineMinY() {
        QFETCH(QList<double>, values);
        QFETCH(double, minY);
        QCOMPARE(ChartGeometry::lineMinY(values), minY);
    }

    // With nothing to show, the range falls back to 0 to 10, which keeps later divisions by its
    // height valid.
    void rangesOfNoPoints() {
        QCOMPARE(ChartGeometry::lineRange({}), (AxisRange{0, 10}));
        QCOMPARE(ChartGeometry::barRange({}), (AxisRange{0, 10}));
        // Negative zero compares equal to zero, so it must not open the range downwards.
        QCOMPARE(ChartGeometry::barRange({0, -0.0}), (AxisRange{0, 10}));
        QCOMPARE(ChartGeometry::barRange({300, 87}), (AxisRange{0, 400}));
        QCOMPARE(ChartGeometry::barRange({300, -7300}), (AxisRange{-9000, 400}));
        // No value is above zero here, so the top is niceMax()'s fallback of 10 and zero stays on
        // the axis.
        QCOMPARE(ChartGeometry::lineRange({-40, -7300}), (AxisRange{-9000, 10}));
    }

    // Five labels run from the foot to the top in quarters of the range. From 9,870 to 20,000 a
    // quarter is 2,532.5, so the second label is 12,402.5, written 12.4K.
    void axisLabels() {
        // Line: both ends blank; bars: only the top.
        QCOMPARE(texts(ChartGeometry::lineAxisLabels({9870, 20000})),
                 QStringList({QString(), QStringLiteral("12.4K"), QStringLiteral("14.9K"),
                              QStringLiteral("17.5K"), QString()}));
        QCOMPARE(texts(ChartGeometry::barAxisLabels({0, 60000})),
                 QStringList({QStringLiteral("0"), QStringLiteral("15K"), QStringLiteral("30K"),
                              QStringLiteral("45K"), QString()}));
        // The quarters 2.5 and 7.5 are written as whole numbers, with halves going up to 3 and 8.
        QCOMPARE(texts(ChartGeometry::lineAxisLabels({0, 10})),
                 QStringList(
                     {QString(), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8"), QString()}));
        const QList<AxisLabel> bars = ChartGeometry::barAxisLabels({0, 1200});
        QCOMPARE(bars.size(), 5);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(bars[k].value, 300.0 * k);
        // Four digits are written out with a comma, not shortened to K, and the foot of a bar axis
        // keeps its label below zero too.
        QCOMPARE(texts(ChartGeometry::barAxisLabels({-9000, 400})).first(), QStringLiteral("-9,000"));
    }

    void zeroIsLabelledBelowZeroOnly() {
        const QList<AxisLabel> positive = ChartGeometry::barAxisLabels({0, 1200});
        // Zero is already the foot of this axis, so the list must come back unchanged.
        QCOMPARE(ChartGeometry::withZeroLabel(positive, {0, 1200}, 160, 14), positive);
        // -9,000 to 20,000 over 160 units: -1,750 lies 9.7 units from zero and gives way to "0".
        const AxisRange range{-9000, 20000};
        // The 14 is the room a label needs. 5,500 lies about 30 units from zero and keeps its
        // text. The label that gives way keeps its place with a blank text, and "0" is appended at
        // the end, so the result is no longer in order of value.
        const QList<AxisLabel> labels =
            ChartGeometry::withZeroLabel(ChartGeometry::lineAxisLabels(range), range, 160, 14);
        QCOMPARE(texts(labels), QStringList({QString(), QString(), QStringLiteral("5,500"),
                                             QStringLiteral("12.8K"), QString(), QStringLiteral("0")}));
        QCOMPARE(labels.last().value, 0.0);
    }

    void bottomLabelIndices() {
        // Twelve and ten points both get every third index, which makes four labels; the last
        // point has none unless the step lands on it. Bars label each index.
        QCOMPARE(ChartGeometry::lineLabelIndices(12), QList<int>({0, 3, 6, 9}));
        QCOMPARE(ChartGeometry::lineLabelIndices(10), QList<int>({0, 3, 6, 9}));
        QCOMPARE(ChartGeometry::lineLabelIndices(1), QList<int>({0}));
        QCOMPARE(ChartGeometry::lineLabelIndices(0), QList<int>());
        QCOMPARE(ChartGeometry::barLabelIndices(12).size(), 12);
        QCOMPARE(ChartGeometry::barLabelIndices(12).last(), 11);
    }

    void firstWord_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("word");
        QTest::newRow("month and year") << QStringLiteral("Jan 2024") << QStringLiteral("Jan");
        QTest::newRow("no blank") << QStringLiteral("January") << QStringLiteral("January");
        QTest::newRow("empty") << QString() << QString();
        // The word is whatever stands before the first blank, so a leading blank leaves nothing.
        QTest::newRow("leading blank") << QStringLiteral(" Jan") << QString();
    }
    void firstWord() {
        QFETCH(QString, label);
        QFETCH(QString, word);
        QCOMPARE(ChartGeometry::firstWord(label), word);
    }

    // The width drops between 10 and 11 bars, and the corner radius follows the width.
    void barWidths() {
        QCOMPARE(ChartGeometry::barWidth(1), 22.0);
        QCOMPARE(ChartGeometry::barWidth(10), 22.0);
        QCOMPARE(ChartGeometry::barWidth(11), 14.0);
        QCOMPARE(ChartGeometry::barCornerRadius(22), 22 / 2.6);
    }

    void barsHaveEqualSpaceAround() {
        const QRectF plot(40, 8, 300, 200);
        // 400 fills the plot's height of 200, so the value 100 is 50 high and its top lies 150
        // below the plot's top.
        const QList<QRectF> bars = ChartGeometry::barRects({100, 200, 300}, plot, {0, 400});
        QCOMPARE(bars.size(), 3);
        // Slots of 100: a gap of 39 at both sides of every bar, 78 between two.
        QCOMPARE(bars[0], QRectF(40 + 50 - 11, 8 + 150, 22, 50));
        QCOMPARE(bars[1].left() - bars[0].right(), 78.0);
        QCOMPARE(bars[0].left() - plot.left(), plot.right() - bars[2].right());
        QCOMPARE(bars[2].top(), 8 + 50.0);
        QCOMPARE(bars[2].bottom(), plot.bottom());
        QCOMPARE(ChartGeometry::barTrack(bars[0], plot), QRectF(bars[0].left(), 8, 22, 200));
        // Only x is passed in, so the whole column above and below a bar belongs to it, while the
        // gap beside it gives -1.
        QCOMPARE(ChartGeometry::barIndexAt(bars, bars[1].center().x()), 1);
        QCOMPARE(ChartGeometry::barIndexAt(bars, bars[1].right() + 1), -1);
    }

    void negativeBarGrowsDownFromZero() {
        // A group's running cash falling to -7,300.
        const QList<double> cash{5000, 2000, -7300, -1000, 4000};
        const AxisRange range = ChartGeometry::barRange(cash);
        // 15,000 over 150 units makes 100 per unit: zero lies 60 below the plot's top, and the bar
        // for -7,300 reaches 73 further down, short of the foot at 90.
        QCOMPARE(range, (AxisRange{-9000, 6000}));
        const QRectF plot(40, 8, 300, 150);
        const QList<QRectF> bars = ChartGeometry::barRects(cash, plot, range);
        const qreal zero = ChartGeometry::yOf(0, plot, range);
        QCOMPARE(zero, 8 + 60.0);
        // A negative bar's rectangle still has a positive height: its top is the zero line and its
        // bottom is the value.
        QCOMPARE(bars[2].top(), zero);
        QCOMPARE(bars[2].bottom(), ChartGeometry::yOf(-7300, plot, range));
        QVERIFY(bars[2].bottom() <= plot.bottom());
        QCOMPARE(bars[0].bottom(), zero);
        QVERIFY(bars[0].top() >= plot.top());
    }

    void linePointsStayInsideThePlot() {
        const QList<double> cash{5000, 2000, -7300, -1000, 4000, 12000};
        const AxisRange range = ChartGeometry::lineRange(cash);
        const QRectF plot(44, 8, 300, 168);
        const QList<QPointF> points = ChartGeometry::linePoints(cash, plot, range);
        // The first and last points lie exactly on the plot's sides, so the six points are 60
        // apart.
        QCOMPARE(points.first().x(), plot.left());
        QCOMPARE(points.last().x(), plot.right());
        for (const QPointF& p : points)
            QVERIFY(p.y() >= plot.top() && p.y() <= plot.bottom());
        const qreal zero = ChartGeometry::yOf(0, plot, range);
        QVERIFY(zero > plot.top() && zero < plot.bottom());
        QVERIFY(points[2].y() > zero);
    }

    void singlePointSitsMidPlot() {
        const QRectF plot(44, 8, 300, 168);
        const QList<QPointF> points = ChartGeometry::linePoints({400}, plot, ChartGeometry::lineRange({400}));
        QCOMPARE(points.size(), 1);
        // One point has no spacing to derive, as dividing by the count less one would divide by
        // zero; it goes to the middle instead.
        QCOMPARE(points[0].x(), plot.center().x());
        QVERIFY(std::isfinite(points[0].y()));
        // A curve segment joins two points, so a single one yields none.
        QVERIFY(ChartGeometry::curve(points).isEmpty());
        const QList<QRectF> bar = ChartGeometry::barRects({400}, plot, ChartGeometry::barRange({400}));
        QCOMPARE(bar[0].center().x(), plot.center().x());
        QCOMPARE(bar[0].width(), 22.0);
    }

    void emptyIsFreeOfNaN() {
        const QRectF plot(44, 8, 300, 168);
        QVERIFY(ChartGeometry::linePoints({}, plot, ChartGeometry::lineRange({})).isEmpty());
        QVERIFY(ChartGeometry::barRects({}, plot, ChartGeometry::barRange({})).isEmpty());
        QCOMPARE(ChartGeometry::nearestIndex({}, 10), -1);
        for (const AxisLabel& l : ChartGeometry::lineAxisLabels(ChartGeometry::lineRange({})))
            QVERIFY(std::isfinite(l.value));
        // A zero-height plot or range leaves positions finite.
        QVERIFY(std::isfinite(ChartGeometry::yOf(3, plot, AxisRange{5, 5})));
    }

    // The rows are shapes on which a plain averaged slope goes wrong. In "steep then flat" the
    // slopes 1,000 and 1 average 500.5, and 0.3 of that would put a control point 150 above a
    // segment that rises by 1.
    void curveNeverOvershoots_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("zig-zag") << QList<QPointF>{{0, 0}, {1, 100}, {2, 5}, {3, 90}, {4, 0}, {5, 60}};
        QTest::newRow("plateau") << QList<QPointF>{{0, 10}, {1, 50}, {2, 50}, {3, 50}, {4, 80}, {5, 80}};
        QTest::newRow("steep then flat") << QList<QPointF>{{0, 0}, {1, 1000}, {2, 1001}, {3, 1002}};
        QTest::newRow("two") << QList<QPointF>{{0, 3}, {1, 9}};
    }
    void curveNeverOvershoots() {
        QFETCH(QList<QPointF>, points);
        const QList<CurveSegment> segments = ChartGeometry::curve(points, 0.3);
        QCOMPARE(segments.size(), points.size() - 1);
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const CurveSegment& s = segments[i];
            QCOMPARE(s.start, points[i]);
            QCOMPARE(s.end, points[i + 1]);
            const qreal low = std::min(s.start.y(), s.end.y());
            const qreal high = std::max(s.start.y(), s.end.y());
            // A cubic Bézier stays within the hull of its four points, so bounding the control
            // points bounds the whole curve. The x check keeps the line from doubling back.
            for (const QPointF& c : {s.c1, s.c2}) {
                QVERIFY2(c.y() >= low - 1e-9 && c.y() <= high + 1e-9, qPrintable(QString::number(i)));
                QVERIFY(c.x() >= s.start.x() && c.x() <= s.end.x());
            }
            // Smooth: the tangent into a point continues out of it.
            if (i > 0) {
                const QPointF in = s.start - segments[i - 1].c2;
                const QPointF out = s.c1 - s.start;
                // The cross product is zero when both tangents are parallel. Together with the
                // bounds above, this forces a flat tangent at each peak and trough.
                QVERIFY(std::abs(in.x() * out.y() - in.y() * out.x()) < 1e-9);
            }
        }
    }

    void curveUsesSmoothness() {
        // A straight rising line: control points a third of a step along the tangent.
        const QList<CurveSegment> s = ChartGeometry::curve({{0, 0}, {10, 10}, {20, 20}}, 0.3);
        // 0.3 of the step of 10 is 3, added after a start and taken off before an end: 0 + 3, 10 -
        // 3, 10 + 3.
        QCOMPARE(s[0].c1, QPointF(3, 3));
        QCOMPARE(s[0].c2, QPointF(7, 7));
        QCOMPARE(s[1].c1, QPointF(13, 13));
    }

    void nearestIndex() {
        const QList<QPointF> points{{0, 0}, {10, 0}, {20, 0}};
        // The nearest point is found by x alone and at whatever distance, so -50 still gives the
        // first; the change from 1 to 2 lies between 14 and 16.
        QCOMPARE(ChartGeometry::nearestIndex(points, -50), 0);
        QCOMPARE(ChartGeometry::nearestIndex(points, 14), 1);
        QCOMPARE(ChartGeometry::nearestIndex(points, 16), 2);
    }

    void pointNear_data() {
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("index");
        QTest::newRow("on a point") << QPointF(40, 60) << 1;
        // The distance here is exactly 20, so the radius itself counts as in reach.
        QTest::newRow("just inside the radius") << QPointF(40, 80) << 1;
        QTest::newRow("its column, far below") << QPointF(40, 120) << -1;
        // Only 20 away in x, but 12 in y makes it 23.3 from both neighbours: the distance is
        // measured in both directions.
        QTest::newRow("between two, too far from both") << QPointF(20, 72) << -1;
        QTest::newRow("the nearer of two in reach") << QPointF(58, 50) << 2;
    }
    void pointNear() {
        QFETCH(QPointF, pos);
        QFETCH(int, index);
        const QList<QPointF> points{{0, 60}, {40, 60}, {70, 50}};
        QCOMPARE(ChartGeometry::pointNear(points, pos, 20), index);
        QCOMPARE(ChartGeometry::pointNear({}, pos, 20), -1);
    }

    void tooltipTexts() {
        // The line's tooltip rounds to whole numbers and groups the digits itself, while the bar's
        // leaves the value's wording to the caller's function.
        QCOMPARE(ChartGeometry::lineTooltip({QStringLiteral("Mar 2024"), 1234567.4}),
                 QStringLiteral("Mar 2024\n1,234,567"));
        QCOMPARE(ChartGeometry::lineTooltip({QStringLiteral("Apr"), -7300}), QStringLiteral("Apr\n-7,300"));
        const auto format = [](double v) { return QStringLiteral("<%1>").arg(v); };
        QCOMPARE(ChartGeometry::barTooltip({QStringLiteral("Jan 2024"), 42}, format),
                 QStringLiteral("Jan 2024\n<42>"));
    }

    void tooltipBoxStaysInside() {
        const QRectF bounds(0, 0, 300, 200);
        // Centred above the anchor.
        QCOMPARE(ChartGeometry::tooltipBox({80, 40}, {150, 100}, bounds, 10), QRectF(110, 50, 80, 40));
        // At the right edge it moves left; at the top it goes below the anchor.
        QCOMPARE(ChartGeometry::tooltipBox({80, 40}, {295, 100}, bounds, 10).right(), 300.0);
        // Centring would start at -35 and is held at 0. Above the anchor the top would be -30, so
        // the box goes below it, at 20 + 10.
        QCOMPARE(ChartGeometry::tooltipBox({80, 40}, {5, 20}, bounds, 10), QRectF(0, 30, 80, 40));
        // Larger than the chart: pinned to its top left.
        QCOMPARE(ChartGeometry::tooltipBox({400, 300}, {5, 20}, bounds, 10).topLeft(), QPointF(0, 0));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestChartGeometry)
#include "TestChartGeometry.moc"
