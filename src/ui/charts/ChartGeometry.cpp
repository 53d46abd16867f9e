/*
 * Turns chart values into axis ranges, labels, rectangles, curves and tooltip boxes, with no state
 * kept between calls. A range comes first, from lineRange() or barRange(); yOf() then maps values
 * into the plot with it, and barRects() and linePoints() build on yOf(). Their results feed the
 * hit tests and curve(). The same range and plot must be used for drawing and for hit testing, or
 * the two drift apart.
 */
#include "ui/charts/ChartGeometry.h"

#include "data/util/Fmt.h"

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

// ln 10, by which the axis top divides a natural logarithm; a base-10 logarithm would round
// 1000 to exactly 3 and give 2000 instead of 1200.
constexpr double kLn10 = 2.302585092994046;

// The flag lets the first finite value replace the starting 0, which would otherwise win over
// positive values: 12 and 30 give 12. Without finite values the result is 0.
double lowest(const QList<double>& values) {
    double low = 0;
    bool any = false;
    for (const double v : values) {
        if (!std::isfinite(v))
            continue;
        low = any ? std::min(low, v) : v;
        any = true;
    }
    return low;
}

// Below the lowest value when it is negative, else 0.
double negativeFoot(const QList<double>& values) {
    const double low = lowest(values);
    // Mirrors the top's rounding: a lowest value of -30 gives niceMax(30) = 40, so the foot is
    // -40.
    return low < 0 ? -ChartGeometry::niceMax({-low}) : 0.0;
}

QList<AxisLabel> axisLabels(const AxisRange& range, bool blankFoot) {
    QList<AxisLabel> labels;
    const double step = (range.max - range.min) / 4;
    for (int k = 0; k <= 4; ++k) {
        // The top is taken as it is, not summed from steps, so rounding cannot move it off
        // range.max.
        const double value = k == 4 ? range.max : range.min + k * step;
        const bool blank = k == 4 || (k == 0 && blankFoot);
        labels.append(AxisLabel{value, blank ? QString() : Fmt::compact(value)});
    }
    return labels;
}

} // namespace

double ChartGeometry::niceMax(const QList<double>& values) {
    double m = 0;
    for (const double v : values) {
        if (std::isfinite(v))
            m = std::max(m, v);
    }
    // A logarithm needs a value above 0.
    if (m <= 0)
        return 10;
    // For 250 the exponent is 2 and the magnitude 100; 2.5 * 1.15 = 2.875 rounds up to 3, giving
    // 300. Values below 1 work too: 0.4 gives 0.5.
    const double e = std::floor(std::log(m) / kLn10);
    const double mag = std::pow(10.0, e);
    return std::ceil(m / mag * 1.15) * mag;
}

double ChartGeometry::lineMinY(const QList<double>& values) {
    const double low = lowest(values);
    if (low < 0)
        return negativeFoot(values);
    // Rounded down, so the foot stays at or below the lowest value: 57 gives 45.6 and then 40,
    // while anything under 12.5 gives 0.
    return std::floor(low * 0.8 / 10) * 10;
}

AxisRange ChartGeometry::lineRange(const QList<double>& values) {
    return AxisRange{lineMinY(values), niceMax(values)};
}

AxisRange ChartGeometry::barRange(const QList<double>& values) {
    return AxisRange{negativeFoot(values), niceMax(values)};
}

QList<AxisLabel> ChartGeometry::lineAxisLabels(const AxisRange& range) {
    return axisLabels(range, true);
}

QList<AxisLabel> ChartGeometry::barAxisLabels(const AxisRange& range) {
    return axisLabels(range, false);
}

QList<AxisLabel> ChartGeometry::withZeroLabel(QList<AxisLabel> labels, const AxisRange& range,
                                              qreal plotHeight, qreal minGap) {
    const double span = range.max - range.min;
    if (!(range.min < 0 && range.max > 0 && span > 0))
        return labels;
    // Turns the pixel gap into axis units: 12 pixels on a plot 200 tall with a span of 80 make
    // 4.8. The floor of 1 avoids dividing by a zero height.
    const double gap = minGap / std::max(plotHeight, 1.0) * span;
    for (AxisLabel& label : labels) {
        if (std::abs(label.value) < gap)
            label.text.clear();
    }
    // Added at the end, so the list is no longer in rising order. Blanked labels keep their
    // positions in it.
    labels.append(AxisLabel{0, QStringLiteral("0")});
    return labels;
}

QList<int> ChartGeometry::lineLabelIndices(int count) {
    QList<int> indices;
    for (int i = 0; i < count; i += 3)
        indices.append(i);
    return indices;
}

QList<int> ChartGeometry::barLabelIndices(int count) {
    QList<int> indices;
    for (int i = 0; i < count; ++i)
        indices.append(i);
    return indices;
}

QString ChartGeometry::firstWord(const QString& label) {
    const qsizetype blank = label.indexOf(QLatin1Char(' '));
    return blank < 0 ? label : label.left(blank);
}

qreal ChartGeometry::barWidth(int count) {
    return count <= 10 ? 22 : 14;
}

qreal ChartGeometry::barCentreX(int index, int count, const QRectF& plot) {
    // Five bars on a width of 200 get slots of 40, with centres 20, 60, 100, 140 and 180 from the
    // left.
    const qreal slot = plot.width() / std::max(count, 1);
    return plot.left() + (index + 0.5) * slot;
}

qreal ChartGeometry::yOf(double value, const QRectF& plot, const AxisRange& range) {
    const double span = range.max - range.min;
    // An empty range would divide by zero; it and non-finite values fall to the plot's foot.
    // Finite values outside the range are not clamped and land outside the plot.
    if (!(span > 0) || !std::isfinite(value))
        return plot.bottom();
    return plot.bottom() - (value - range.min) / span * plot.height();
}

QList<QRectF> ChartGeometry::barRects(const QList<double>& values, const QRectF& plot,
                                      const AxisRange& range) {
    QList<QRectF> bars;
    const int count = static_cast<int>(values.size());
    const qreal width = barWidth(count);
    // Clamped so that bars start at the nearest edge when the range leaves out 0. The range's min
    // must not exceed its max.
    const qreal zero = yOf(std::clamp(0.0, range.min, range.max), plot, range);
    for (int i = 0; i < count; ++i) {
        const qreal y = yOf(values[i], plot, range);
        const qreal x = barCentreX(i, count, plot) - width / 2;
        // Ordering the two heights keeps the rectangle upright for either sign: a negative value
        // has the zero line as its top.
        bars.append(QRectF(QPointF(x, std::min(y, zero)), QPointF(x + width, std::max(y, zero))));
    }
    return bars;
}

QRectF ChartGeometry::barTrack(const QRectF& bar, const QRectF& plot) {
    return QRectF(bar.left(), plot.top(), bar.width(), plot.height());
}

int ChartGeometry::barIndexAt(const QList<QRectF>& bars, qreal x) {
    for (int i = 0; i < bars.size(); ++i) {
        if (x >= bars[i].left() && x <= bars[i].right())
            return i;
    }
    return -1;
}

QList<QPointF> ChartGeometry::linePoints(const QList<double>& values, const QRectF& plot,
                                         const AxisRange& range) {
    QList<QPointF> points;
    const int count = static_cast<int>(values.size());
    // A single point has no step, and dividing by count - 1 would divide by zero.
    const qreal step = count > 1 ? plot.width() / (count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        const qreal x = count > 1 ? plot.left() + i * step : plot.center().x();
        points.append(QPointF(x, yOf(values[i], plot, range)));
    }
    return points;
}

QList<CurveSegment> ChartGeometry::curve(const QList<QPointF>& points, qreal smoothness) {
    const qsizetype n = points.size();
    QList<CurveSegment> segments;
    if (n < 2)
        return segments;
    // Tangents: the neighbours' difference inside, the one-sided difference at the ends.
    QList<QPointF> tangents(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& before = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF& after = points[std::min(i + 1, n - 1)];
        QPointF t = (after - before) * (i == 0 || i == n - 1 ? 1.0 : 0.5);
        if (i > 0 && i < n - 1) {
            const qreal in = points[i].y() - before.y();
            const qreal out = after.y() - points[i].y();
            if (in * out <= 0) {
                // A peak, a trough or a flat side: level, so the curve turns at the point.
                t.setY(0);
            } else {
                // Short enough that neither neighbouring control point passes its neighbour.
                const qreal room = std::min(std::abs(in), std::abs(out));
                // With rises of 1 and 30 the tangent is 15.5, which at 0.3 reaches 4.65, past the
                // smaller rise. It becomes 1 / 0.3, so that the scaling below brings it to exactly
                // 1. A smoothness of 0 never gets to the division.
                if (std::abs(t.y()) * smoothness > room)
                    t.setY(std::copysign(room / smoothness, t.y()));
            }
        }
        tangents[i] = t * smoothness;
    }
    // The same tangent is subtracted before a point and added after it, so neighbouring pieces
    // meet without a kink.
    for (qsizetype i = 0; i + 1 < n; ++i)
        segments.append(
            CurveSegment{points[i], points[i] + tangents[i], points[i + 1] - tangents[i + 1], points[i + 1]});
    return segments;
}

int ChartGeometry::nearestIndex(const QList<QPointF>& points, qreal x) {
    int best = -1;
    qreal bestDistance = 0;
    for (int i = 0; i < points.size(); ++i) {
        const qreal d = std::abs(points[i].x() - x);
        // On a tie the earlier point stays.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int ChartGeometry::pointNear(const QList<QPointF>& points, const QPointF& pos, qreal radius) {
    int best = -1;
    qreal bestDistance = radius;
    for (int i = 0; i < points.size(); ++i) {
        const qreal d = std::hypot(points[i].x() - pos.x(), points[i].y() - pos.y());
        // A point exactly at the radius counts, and on a tie the later one wins.
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QString ChartGeometry::lineTooltip(const ChartPoint& point) {
    return point.label + QLatin1Char('\n') + Fmt::count(point.value);
}

QString ChartGeometry::barTooltip(const ChartPoint& point, const std::function<QString(double)>& format) {
    // Calling an empty std::function would throw, so the compact text stands in for it.
    return point.label + QLatin1Char('\n') + (format ? format(point.value) : Fmt::compact(point.value));
}

QRectF ChartGeometry::tooltipBox(const QSizeF& size, const QPointF& anchor, const QRectF& bounds, qreal gap) {
    QRectF box(QPointF(anchor.x() - size.width() / 2, anchor.y() - gap - size.height()), size);
    if (box.top() < bounds.top())
        box.moveTop(anchor.y() + gap);
    // The inner maximum keeps the upper limit from dropping below the lower one, which std::clamp
    // requires; a box wider than the bounds sits at their left edge.
    box.moveLeft(
        std::clamp(box.left(), bounds.left(), std::max(bounds.left(), bounds.right() - size.width())));
    box.moveTop(std::clamp(box.top(), bounds.top(), std::max(bounds.top(), bounds.bottom() - size.height())));
    return box;
}

} // namespace vorimo
