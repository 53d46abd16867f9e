/*
 * Draws one series as a smooth line with a shaded area and dots, on top of the tween, hover and
 * axis code of ChartWidget. The base class calls back into the overrides for range, labels,
 * margins and tooltips; ChartGeometry does the calculations. Painting, hit testing and the tooltip
 * anchor all go through shownPoints, so during a tween the pointer meets the points where they are
 * drawn.
 */
#include "ui/charts/TrendLineChart.h"

#include "ui/theme/ColorMath.h"
#include "ui/theme/Theme.h"
#include "ui/theme/TypeScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vorimo {
namespace {

// The least width at the left; plotRect widens it for longer labels.
constexpr qreal kTrendLeftAxis = 44;
constexpr qreal kTrendBottomAxis = 24;
// Room for the last dot and its outline at the right, and above the top grid line.
constexpr qreal kTrendRightPad = 8;
constexpr qreal kTrendTopPad = 8;
constexpr qreal kLineWidth = 3.2;
constexpr qreal kDotRadius = 2.6;
constexpr qreal kLastDotRadius = 5;
// Half of the outline lies outside the radius, so the last dot reaches 5 + 1 = 6 units, within the
// 8 kept at the top and right.
constexpr qreal kDotEdge = 2;
// How close the pointer must come to a point for its tooltip: a fingertip's half-width.
constexpr qreal kHitRadius = 20;

// Only the first segment's start is used, so each later segment must begin where the one before it
// ends. No segments give an empty path, which paintChart tests for.
QPainterPath curvePath(const QList<CurveSegment>& segments) {
    QPainterPath path;
    if (segments.isEmpty())
        return path;
    path.moveTo(segments.first().start);
    for (const CurveSegment& s : segments)
        path.cubicTo(s.c1, s.c2, s.end);
    return path;
}

} // namespace

TrendLineChart::TrendLineChart(const QList<ChartPoint>& points, const QColor& color, qreal height,
                               QWidget* parent)
    : ChartWidget(color, height, 600, QEasingCurve::Linear, parent) {
    setAccessibleName(tr("Line chart"));
    // Called here and not in the base constructor, since by now the virtual calls reach this
    // class's overrides.
    showPoints(points);
}

AxisRange TrendLineChart::rangeFor(const QList<double>& values) const {
    return ChartGeometry::lineRange(values);
}

QList<AxisLabel> TrendLineChart::axisLabels(const AxisRange& range) const {
    return ChartGeometry::lineAxisLabels(range);
}

QMarginsF TrendLineChart::reserved() const {
    return QMarginsF(kTrendLeftAxis, kTrendTopPad, kTrendRightPad, kTrendBottomAxis);
}

QList<QPointF> TrendLineChart::shownPoints() const {
    return ChartGeometry::linePoints(shownValues(), plotRect(), shownRange());
}

int TrendLineChart::indexAt(const QPointF& pos) const {
    return ChartGeometry::pointNear(shownPoints(), pos, kHitRadius);
}

QPointF TrendLineChart::tooltipAnchor(int index) const {
    const QList<QPointF> points = shownPoints();
    return index >= 0 && index < points.size() ? points[index] : QPointF();
}

QString TrendLineChart::tooltipFor(int index) const {
    // value() gives a default point for an index out of range, where operator[] would require a
    // valid one.
    return ChartGeometry::lineTooltip(points().value(index));
}

QFont TrendLineChart::tooltipValueFont() const {
    return TypeScale::font(11, 800);
}

void TrendLineChart::paintChart(QPainter& painter, const Theme& theme) {
    const QRectF plot = plotRect();
    paintGrid(painter, theme, plot);
    paintValueLabels(painter, theme, plot);

    const QList<QPointF> shown = shownPoints();
    // The indices are used on both lists, which relies on one shown point for each entry of
    // points(). This runs before the empty check, so a chart without points still has its grid and
    // axis.
    for (const int i : ChartGeometry::lineLabelIndices(static_cast<int>(shown.size())))
        paintBottomLabel(painter, theme, plot, shown[i].x(), ChartGeometry::firstWord(points()[i].label));
    if (shown.isEmpty())
        return;

    const QPainterPath line = curvePath(ChartGeometry::curve(shown));
    if (!line.isEmpty()) {
        // The line ends at the last point, so the outline goes down below it, back along the
        // bottom to below the first point, and closes upwards. A copy is used so that the stroke
        // follows the curve alone.
        QPainterPath area = line;
        area.lineTo(shown.last().x(), plot.bottom());
        area.lineTo(shown.first().x(), plot.bottom());
        area.closeSubpath();
        // The shade is tied to the plot and not to the line: a low point starts with a fainter
        // tint than a high one, and it fades to nothing at the bottom.
        QLinearGradient shade(0, plot.top(), 0, plot.bottom());
        shade.setColorAt(0, withOpacity(color(), 0.28));
        shade.setColorAt(1, withOpacity(color(), 0));
        painter.fillPath(area, shade);
        QPen pen(color(), kLineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(line, pen);
    }

    // The surface-coloured edge sets each dot apart from the line beneath it, so the dots come
    // after the stroke.
    painter.setPen(QPen(QColor::fromRgba(theme.scheme.surface), kDotEdge));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool last = i == shown.size() - 1;
        const qreal r = last ? kLastDotRadius : kDotRadius;
        painter.setBrush(last ? QColor::fromRgba(kLastDot) : color());
        painter.drawEllipse(shown[i], r, r);
    }
}

} // namespace vorimo
