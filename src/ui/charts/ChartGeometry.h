#pragma once

#include "data/models/ChartPoint.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace vorimo {

// The value axis of a chart, from its foot to its top.
struct AxisRange {
    double min = 0;
    double max = 10;

    bool operator==(const AxisRange&) const = default;
};

// One position of the value axis and its text; a blank text shows nothing there.
struct AxisLabel {
    double value = 0;
    QString text;

    bool operator==(const AxisLabel&) const = default;
};

// One cubic Bézier piece of a smooth line, from one point to the next.
struct CurveSegment {
    QPointF start;
    QPointF c1;
    QPointF c2;
    QPointF end;
};

// The pure geometry of the two charts: axis ranges and labels, which bottom labels show, bar
// widths and rectangles, the curve through the points, hit testing and tooltip texts. Values are
// in the chart's units, positions in logical pixels.
class ChartGeometry final {
public:
    ChartGeometry() = delete;

    // The axis top for these values: 10 when none is above 0, else the largest value rounded up
    // past 15 % headroom to its leading digit ("1000" gives 1200). Non-finite values are skipped.
    static double niceMax(const QList<double>& values);

    // The line chart's axis foot: 80 % of the lowest value down to a multiple of 10 (0 without
    // points). When the lowest value is negative the foot reaches below it instead, to minus the
    // axis top of its magnitude, so every point stays inside the plot.
    static double lineMinY(const QList<double>& values);
    static AxisRange lineRange(const QList<double>& values);
    // The bar chart's axis: from 0, or below the lowest value as above when one is negative.
    static AxisRange barRange(const QList<double>& values);

    // Five positions from the foot to the top in equal steps. The line chart leaves both ends
    // blank; the bar chart only the top.
    static QList<AxisLabel> lineAxisLabels(const AxisRange& range);
    static QList<AxisLabel> barAxisLabels(const AxisRange& range);
    // On an axis that reaches below 0, the zero line is labelled "0" too; a label closer to it
    // than `minGap` on a plot `plotHeight` tall is left blank so the two never overlap.
    static QList<AxisLabel> withZeroLabel(QList<AxisLabel> labels, const AxisRange& range, qreal plotHeight,
                                          qreal minGap);

    // The points whose labels show under the axis: every third on the line chart, all on bars.
    static QList<int> lineLabelIndices(int count);
    static QList<int> barLabelIndices(int count);
    // The text before the first blank, or the whole label.
    static QString firstWord(const QString& label);

    // 22 up to ten bars, 14 above.
    static qreal barWidth(int count);
    static qreal barCornerRadius(qreal barWidth) { return barWidth / 2.6; }
    // The centre of bar `index` of `count`, spread over the plot with equal space around each.
    static qreal barCentreX(int index, int count, const QRectF& plot);
    // Each bar from 0 to its value (downwards for a negative one).
    static QList<QRectF> barRects(const QList<double>& values, const QRectF& plot, const AxisRange& range);
    // The track behind a bar: its column over the whole axis.
    static QRectF barTrack(const QRectF& bar, const QRectF& plot);
    // The bar whose column lies under x, or -1.
    static int barIndexAt(const QList<QRectF>& bars, qreal x);

    // The vertical position of a value in the plot.
    static qreal yOf(double value, const QRectF& plot, const AxisRange& range);
    // The line's points: evenly from the plot's left to its right edge; a single one mid-plot.
    static QList<QPointF> linePoints(const QList<double>& values, const QRectF& plot, const AxisRange& range);
    // The smooth curve through the points. Each point's tangent is its neighbours' difference
    // scaled by `smoothness`; at a peak, a trough or a plateau it is flat, and it is cut short so
    // no control point leaves its segment's vertical range: the curve never overshoots.
    static QList<CurveSegment> curve(const QList<QPointF>& points, qreal smoothness = 0.3);
    // The point nearest to x, or -1 without points.
    static int nearestIndex(const QList<QPointF>& points, qreal x);
    // The point nearest to `pos` within `radius` of it, or -1 when none is that close.
    static int pointNear(const QList<QPointF>& points, const QPointF& pos, qreal radius);

    // The tooltip's two lines: the label, then the value text.
    static QString lineTooltip(const ChartPoint& point);
    static QString barTooltip(const ChartPoint& point, const std::function<QString(double)>& format);

    // A box of `size` centred above `anchor`, `gap` clear of it, moved inside `bounds` (below the
    // anchor when there is no room above).
    static QRectF tooltipBox(const QSizeF& size, const QPointF& anchor, const QRectF& bounds, qreal gap);
};

} // namespace vorimo
