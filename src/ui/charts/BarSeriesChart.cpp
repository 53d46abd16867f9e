/*
 * Draws a bar chart on top of ChartWidget, which supplies the shown values, their range and the
 * plot rectangle. The overrides here pass the numbers to ChartGeometry, so painting, hit testing
 * and tooltip placement work from the same bar rectangles. Those are computed afresh from
 * shownValues() on each call and follow the values as they are currently shown. Tooltip texts are
 * instead built from points(), through the caller's format or Fmt::compact.
 */
#include "ui/charts/BarSeriesChart.h"

#include "data/util/Fmt.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Theme.h"
#include "ui/theme/TypeScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace vorimo {
namespace {

constexpr qreal kLeftAxis = 40;
constexpr qreal kBottomAxis = 26;
constexpr qreal kTopPad = 8;
constexpr qreal kRightPad = 4;

// A bar with its far end rounded: the top of a bar above 0, the bottom of one below.
QPainterPath barPath(const QRectF& bar, qreal radius, bool downwards) {
    // Limited by the bar's own size so the two corners never cross or outgrow its height: a bar 14
    // wide asks for 14 / 2.6 = 5.4, but at a height of 3 it gets 3.
    const qreal r = std::min({radius, bar.height(), bar.width() / 2});
    QPainterPath path;
    if (bar.height() <= 0)
        return path;
    if (!downwards) {
        path.moveTo(bar.bottomLeft());
        path.lineTo(bar.left(), bar.top() + r);
        path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
        path.lineTo(bar.right() - r, bar.top());
        path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
        path.lineTo(bar.bottomRight());
    } else {
        path.moveTo(bar.topLeft());
        path.lineTo(bar.topRight());
        path.lineTo(bar.right(), bar.bottom() - r);
        path.quadTo(bar.bottomRight(), QPointF(bar.right() - r, bar.bottom()));
        path.lineTo(bar.left() + r, bar.bottom());
        path.quadTo(bar.bottomLeft(), QPointF(bar.left(), bar.bottom() - r));
    }
    path.closeSubpath();
    return path;
}

} // namespace

BarSeriesChart::BarSeriesChart(const QList<ChartPoint>& points, const QColor& color, qreal height,
                               Format format, QWidget* parent)
    : ChartWidget(color, height, 600, QEasingCurve::OutCubic, parent)
    , m_format(format ? std::move(format) : Format([](double v) { return Fmt::compact(v); })) {
    setAccessibleName(tr("Bar chart"));
    // Called from this constructor, once m_format is set: virtual calls made during the
    // ChartWidget constructor would not reach the overrides of this class.
    showPoints(points);
}

AxisRange BarSeriesChart::rangeFor(const QList<double>& values) const {
    return ChartGeometry::barRange(values);
}

QList<AxisLabel> BarSeriesChart::axisLabels(const AxisRange& range) const {
    return ChartGeometry::barAxisLabels(range);
}

QMarginsF BarSeriesChart::reserved() const {
    return QMarginsF(kLeftAxis, kTopPad, kRightPad, kBottomAxis);
}

QList<QRectF> BarSeriesChart::shownBars() const {
    return ChartGeometry::barRects(shownValues(), plotRect(), shownRange());
}

int BarSeriesChart::indexAt(const QPointF& pos) const {
    // Only the plot's height counts, not the bar's, so a short or empty bar can be hit anywhere in
    // its column.
    if (pos.y() < plotRect().top() || pos.y() > plotRect().bottom())
        return -1;
    return ChartGeometry::barIndexAt(shownBars(), pos.x());
}

QPointF BarSeriesChart::tooltipAnchor(int index) const {
    const QList<QRectF> bars = shownBars();
    if (index < 0 || index >= bars.size())
        return {};
    // For a negative bar the top edge is the zero line, so the tooltip is anchored there and not
    // at the bar's far end.
    return QPointF(bars[index].center().x(), bars[index].top());
}

QString BarSeriesChart::tooltipFor(int index) const {
    // value() gives a default point for an index out of range, where operator[] would not allow
    // one.
    return ChartGeometry::barTooltip(points().value(index), m_format);
}

QFont BarSeriesChart::tooltipValueFont() const {
    return TypeScale::font(13, 800);
}

void BarSeriesChart::paintChart(QPainter& painter, const Theme& theme) {
    const QRectF plot = plotRect();
    paintGrid(painter, theme, plot);
    paintValueLabels(painter, theme, plot);

    const QList<double> values = shownValues();
    const QList<QRectF> bars = ChartGeometry::barRects(values, plot, shownRange());
    const qreal radius =
        ChartGeometry::barCornerRadius(ChartGeometry::barWidth(static_cast<int>(bars.size())));
    const QColor track = withOpacity(QColor::fromRgba(theme.scheme.onSurface), 0.035);
    const QColor top = blend(color(), Qt::white, 0.25);
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        // Filled before the bar, which then covers it. The track is rounded at the top even behind
        // a negative bar.
        painter.fillPath(barPath(ChartGeometry::barTrack(bars[i], plot), radius, false), track);
        const bool downwards = values[i] < 0;
        const bool last = i == bars.size() - 1;
        // The gradient runs from the bar's foot at 0 to its far end.
        const QPointF foot(0, downwards ? bars[i].top() : bars[i].bottom());
        // Both gradient ends share x = 0, so the colour varies only with height and the bar's own
        // x does not matter.
        const QPointF end(0, downwards ? bars[i].bottom() : bars[i].top());
        QLinearGradient fill(foot, end);
        fill.setColorAt(0, last ? QColor::fromRgba(kLastBarFoot) : color());
        fill.setColorAt(1, last ? color() : top);
        painter.fillPath(barPath(bars[i], radius, downwards), fill);
    }
    // The index comes from the shown bars, so points() must hold an entry for each of them. Only
    // the first word fits below: "Mon 12" shows as "Mon".
    for (const int i : ChartGeometry::barLabelIndices(static_cast<int>(bars.size())))
        paintBottomLabel(painter, theme, plot, bars[i].center().x(),
                         ChartGeometry::firstWord(points()[i].label));
}

} // namespace vorimo
