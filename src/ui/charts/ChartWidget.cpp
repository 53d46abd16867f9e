/*
 * Holds the state and the painting that the charts have in common, while subclasses supply the
 * axis, the positions and the tooltip texts through virtual methods. New points become a target
 * frame of values and range; an animation moves one progress number from 0 to 1, and each repaint
 * blends the old frame with the target by it. Space and label texts follow the target range, so
 * the plot does not shift sideways during a tween, while grid zero line and values follow the
 * blended range. Pointer events set one hovered index, which the tooltip methods read. A subclass
 * must call showPoints once before it is used.
 */
#include "ui/charts/ChartWidget.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr qreal kLabelGap = 8;
constexpr qreal kTooltipRadius = 10;
constexpr qreal kTooltipPadX = 12;
constexpr qreal kTooltipPadY = 8;
constexpr qreal kTooltipGap = 10;

// A scheme role, or `fallback` where the theme leaves it unset.
QColor role(QRgb value, QRgb fallback) {
    // The value 0 counts as unset, so a role cannot be given as fully transparent black.
    return QColor::fromRgba(value != 0 ? value : fallback);
}

QFont tooltipLabelFont() {
    return TypeScale::font(11, 400);
}

} // namespace

// The points are not taken here, because building a frame calls the pure virtual rangeFor, which
// cannot reach the subclass while this constructor runs.
ChartWidget::ChartWidget(const QColor& color, qreal height, int tweenMs, const QEasingCurve& curve,
                         QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_tweenMs(tweenMs)
    , m_curve(curve) {
    setFixedHeight(qRound(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held, and the tooltip would
    // not follow a plain hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void ChartWidget::showPoints(const QList<ChartPoint>& points) {
    m_points = points;
    // Both frames are equal and progress is 1, so the first paint shows the final state with no
    // tween.
    m_from = m_to = frameOf(points);
    m_progress = 1;
    describe();
}

ChartWidget::Frame ChartWidget::frameOf(const QList<ChartPoint>& points) const {
    Frame frame;
    frame.values.reserve(points.size());
    for (const ChartPoint& p : points)
        frame.values.append(p.value);
    frame.range = rangeFor(frame.values);
    return frame;
}

void ChartWidget::setPoints(const QList<ChartPoint>& points) {
    // The tween starts from what is on screen, also in the middle of another one.
    Frame from{shownValues(), shownRange()};
    // The old animation must not go on writing m_progress once the frames below are replaced. The
    // shown state was read before this, as it depends on the old frames.
    if (m_tween)
        m_tween->stop();
    m_points = points;
    m_to = frameOf(points);
    // Items new to the list start from the subclass's entry value, measured on the axis that was
    // on screen. Going from 3 to 5 values keeps 3 starts and adds 2 entries; going from 5 to 3
    // drops the last 2 at once.
    const double entry = entryValue(from.range);
    from.values.resize(m_to.values.size(), entry);
    m_from = from;
    m_progress = 0;
    // A shorter list can leave the hovered index past its end, and the tooltip methods would then
    // ask for an item that is gone.
    if (m_hovered >= m_points.size())
        m_hovered = -1;
    describe();

    auto* tween = new QVariantAnimation(this);
    tween->setStartValue(0.0);
    tween->setEndValue(1.0);
    tween->setDuration(m_tweenMs);
    tween->setEasingCurve(m_curve);
    connect(tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
    m_tween = tween;
    Motion::run(tween);
    // Motion off ends it at once; make sure the end is what stays.
    if (!m_tween || m_tween->state() == QAbstractAnimation::Stopped)
        m_progress = 1;
    update();
}

QList<double> ChartWidget::shownValues() const {
    // Returns the target itself, free of rounding. A curve that overshoots 1 is thereby held at
    // the target.
    if (m_progress >= 1)
        return m_to.values;
    QList<double> values = m_to.values;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double from = i < m_from.values.size() ? m_from.values[i] : values[i];
        // Linear blend: from 10 to 30 at progress 0.25 gives 10 + 20 * 0.25 = 15.
        values[i] = from + (values[i] - from) * m_progress;
    }
    return values;
}

// Uses the same progress as shownValues, so the values and the axis they are placed on stay in
// step.
AxisRange ChartWidget::shownRange() const {
    if (m_progress >= 1)
        return m_to.range;
    return AxisRange{m_from.range.min + (m_to.range.min - m_from.range.min) * m_progress,
                     m_from.range.max + (m_to.range.max - m_from.range.max) * m_progress};
}

QString ChartWidget::tooltipText() const {
    return m_hovered < 0 ? QString() : tooltipFor(m_hovered);
}

void ChartWidget::describe() {
    // One line a screen reader says at once: the first and the last item, and the highest.
    const auto item = [this](int i) {
        return tooltipFor(i).replace(QLatin1Char('\n'), QStringLiteral(": "));
    };
    if (m_points.isEmpty()) {
        setAccessibleDescription(QString());
        return;
    }
    int highest = 0;
    for (int i = 1; i < m_points.size(); ++i) {
        // The strict comparison keeps the earliest of several equal highest values.
        if (m_points[i].value > m_points[highest].value)
            highest = i;
    }
    const int last = static_cast<int>(m_points.size()) - 1;
    // A single point is named alone, without "to" or "highest". For A, B and C with 2, 9 and 4 the
    // text names A to C, then B as the highest.
    QString summary = last == 0 ? item(0) : item(0) + tr(" to ") + item(last);
    if (last > 0)
        summary += tr("; highest ") + item(highest);
    setAccessibleDescription(summary);
}

QSize ChartWidget::sizeHint() const {
    return QSize(360, height());
}

QSize ChartWidget::minimumSizeHint() const {
    return QSize(160, height());
}

QFont ChartWidget::axisFont() {
    return TypeScale::font(10.5, 600);
}

QColor ChartWidget::axisColor(const Theme& theme) {
    return role(theme.scheme.onSurfaceVariant, theme.scheme.onSurface);
}

void ChartWidget::paintGrid(QPainter& painter, const Theme& theme, const QRectF& plot) const {
    painter.save();
    QPen grid(withOpacity(role(theme.scheme.outlineVariant, theme.scheme.onSurface), 0.7), 1);
    grid.setDashPattern({4, 4});
    // A cosmetic pen keeps its width whatever scale the painter has.
    grid.setCosmetic(true);
    painter.setPen(grid);
    // The five label positions lie at fixed fractions of the plot, whatever the range.
    for (int k = 0; k <= 4; ++k) {
        const qreal y = plot.bottom() - k * plot.height() / 4;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    const AxisRange range = shownRange();
    // Only a range with 0 strictly inside gets this line. It uses the shown range, so it glides
    // during a tween while the dashed lines stand still.
    if (range.min < 0 && range.max > 0) {
        const qreal zero = ChartGeometry::yOf(0, plot, range);
        painter.setPen(QPen(withOpacity(axisColor(theme), 0.55), 1));
        painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    }
    painter.restore();
}

QList<AxisLabel> ChartWidget::valueLabels() const {
    // The height comes from reserved() and not from plotRect(), which calls this method and would
    // recurse without end. The two agree because plotRect() changes only the left margin.
    const QMarginsF space = reserved();
    const qreal plotHeight = height() - space.top() - space.bottom();
    return ChartGeometry::withZeroLabel(axisLabels(targetRange()), targetRange(), plotHeight,
                                        QFontMetricsF(axisFont()).height());
}

QRectF ChartWidget::plotRect() const {
    // The left margin grows to fit the widest label: a text 50 wide needs 50 + 8 + 2 = 60, which
    // replaces a reserved 44. Narrower texts leave the reserved margin as it is.
    QMarginsF space = reserved();
    const QFontMetricsF metrics(axisFont());
    for (const AxisLabel& label : valueLabels())
        space.setLeft(
            std::max(space.left(), std::ceil(metrics.horizontalAdvance(label.text)) + kLabelGap + 2));
    return QRectF(rect()).marginsRemoved(space);
}

void ChartWidget::paintValueLabels(QPainter& painter, const Theme& theme, const QRectF& plot) const {
    painter.save();
    painter.setFont(axisFont());
    painter.setPen(axisColor(theme));
    const QFontMetricsF metrics(axisFont());
    for (const AxisLabel& label : valueLabels()) {
        if (label.text.isEmpty())
            continue;
        // The labels belong to the axis the points settle on; the grid stands at the same places.
        const qreal y = ChartGeometry::yOf(label.value, plot, targetRange());
        const QRectF box(0, y - metrics.height() / 2, plot.left() - kLabelGap, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, label.text);
    }
    painter.restore();
}

void ChartWidget::paintBottomLabel(QPainter& painter, const Theme& theme, const QRectF& plot, qreal x,
                                   const QString& text) const {
    painter.save();
    painter.setFont(axisFont());
    painter.setPen(axisColor(theme));
    const QFontMetricsF metrics(axisFont());
    const qreal w = metrics.horizontalAdvance(text) + 2;
    // Centres the text on x, then keeps it inside the widget: with width 300, text 40 and x 295,
    // the left edge moves from 275 to 260. The inner max keeps the upper bound from falling below
    // 0, which std::clamp does not allow.
    const qreal left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
    painter.drawText(QRectF(left, plot.bottom() + kLabelGap, w, metrics.height()), Qt::AlignCenter, text);
    painter.restore();
}

QSizeF ChartWidget::tooltipSize() const {
    const QString text = tooltipText();
    // The break splits label from value: in "Mon\n12" it is at 3, so left(3) gives "Mon" and
    // mid(4) gives "12".
    const qsizetype br = text.indexOf(QLatin1Char('\n'));
    const QFontMetricsF label(tooltipLabelFont());
    const QFontMetricsF value(tooltipValueFont());
    const qreal w =
        std::max(label.horizontalAdvance(text.left(br)), value.horizontalAdvance(text.mid(br + 1)));
    // Two stacked rows, as wide as the wider one, plus 24 across and 16 down for padding.
    // paintTooltip takes the same padding off again, so both must use the same fonts and
    // constants.
    return QSizeF(w + 2 * kTooltipPadX, label.height() + value.height() + 2 * kTooltipPadY);
}

QRectF ChartWidget::tooltipRect() const {
    if (m_hovered < 0)
        return {};
    return ChartGeometry::tooltipBox(tooltipSize(), tooltipAnchor(m_hovered), QRectF(rect()), kTooltipGap);
}

void ChartWidget::paintTooltip(QPainter& painter, const Theme& theme) const {
    const QRectF box = tooltipRect();
    // With nothing hovered tooltipRect() is empty, and this ends the call before an item is looked
    // up.
    if (box.isEmpty())
        return;
    const QString text = tooltipText();
    const qsizetype br = text.indexOf(QLatin1Char('\n'));
    const QColor ink = role(theme.scheme.onInverseSurface, theme.scheme.surface);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(role(theme.scheme.inverseSurface, theme.scheme.onSurface));
    painter.drawRoundedRect(box, kTooltipRadius, kTooltipRadius);
    const QFontMetricsF labelMetrics(tooltipLabelFont());
    const QRectF inner = box.adjusted(kTooltipPadX, kTooltipPadY, -kTooltipPadX, -kTooltipPadY);
    painter.setFont(tooltipLabelFont());
    painter.setPen(withOpacity(ink, 0.75));
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), labelMetrics.height()), Qt::AlignCenter,
                     text.left(br));
    painter.setFont(tooltipValueFont());
    painter.setPen(ink);
    painter.drawText(QRectF(inner.left(), inner.top() + labelMetrics.height(), inner.width(),
                            inner.height() - labelMetrics.height()),
                     Qt::AlignCenter, text.mid(br + 1));
    painter.restore();
}

void ChartWidget::paintEvent(QPaintEvent*) {
    const Theme& theme = AppTheme::active();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChart(painter, theme);
    // Painted last so that the tooltip lies over the lines and labels.
    paintTooltip(painter, theme);
}

void ChartWidget::setHovered(int index) {
    // Moves within the same item cause no repaint.
    if (index == m_hovered)
        return;
    m_hovered = index;
    update();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    setHovered(indexAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    // A touch or a click shows the tooltip as a hover does.
    setHovered(indexAt(event->position()));
    QWidget::mousePressEvent(event);
}

void ChartWidget::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

} // namespace vorimo
