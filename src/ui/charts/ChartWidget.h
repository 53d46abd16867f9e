#pragma once

#include "data/models/ChartPoint.h"
#include "ui/charts/ChartGeometry.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace vorimo {

struct Theme;

// What the two charts share: their points and colour, the tween from what is on screen to new
// points, the tooltip of the item under the pointer (painted inside the chart) and the
// accessible description that lists every tooltip. A chart takes the full width and a fixed
// height, and no Tab stop.
class ChartWidget : public QWidget {
    Q_OBJECT

public:
    const QList<ChartPoint>& points() const { return m_points; }
    // Redraws with new points, moving there from what is on screen.
    void setPoints(const QList<ChartPoint>& points);
    QColor color() const { return m_color; }

    // The values and value axis on screen now; between the old and the new ones during a tween.
    QList<double> shownValues() const;
    AxisRange shownRange() const;
    // The axis the current points settle on.
    AxisRange targetRange() const { return m_to.range; }

    // The item the tooltip is for, or -1; and its text (label, line break, value).
    int hoveredIndex() const { return m_hovered; }
    QString tooltipText() const;
    // The tooltip's box, empty without one.
    QRectF tooltipRect() const;
    // The area the values are drawn in, inside the space kept for the axis labels: at the left
    // the chart's own width, or more when a label is wider.
    QRectF plotRect() const;
    // The value axis texts as drawn.
    QList<AxisLabel> valueLabels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ChartWidget(const QColor& color, qreal height, int tweenMs, const QEasingCurve& curve, QWidget* parent);
    // The first points, shown at once; a subclass calls it from its constructor.
    void showPoints(const QList<ChartPoint>& points);

    virtual AxisRange rangeFor(const QList<double>& values) const = 0;
    virtual QList<AxisLabel> axisLabels(const AxisRange& range) const = 0;
    // Space kept around the plot; the left part for the value labels, the bottom for the others.
    virtual QMarginsF reserved() const = 0;
    // Where a point that was not on screen starts its tween.
    virtual double entryValue(const AxisRange& from) const = 0;
    // The item under the pointer, or -1.
    virtual int indexAt(const QPointF& pos) const = 0;
    virtual QPointF tooltipAnchor(int index) const = 0;
    virtual QString tooltipFor(int index) const = 0;
    virtual QFont tooltipValueFont() const = 0;
    virtual void paintChart(QPainter& painter, const Theme& theme) = 0;

    // The text style of both axes and the dashed horizontal grid of the value axis, one line at
    // each of its five positions, with the zero line when the axis reaches below 0.
    static QFont axisFont();
    static QColor axisColor(const Theme& theme);
    void paintGrid(QPainter& painter, const Theme& theme, const QRectF& plot) const;
    // Left labels right-aligned 8 units from the plot, each beside its grid line.
    void paintValueLabels(QPainter& painter, const Theme& theme, const QRectF& plot) const;
    // A bottom label centred under x, 8 units below the plot, kept inside the chart.
    void paintBottomLabel(QPainter& painter, const Theme& theme, const QRectF& plot, qreal x,
                          const QString& text) const;

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Frame {
        QList<double> values;
        AxisRange range;
    };

    Frame frameOf(const QList<ChartPoint>& points) const;
    void setHovered(int index);
    void describe();
    void paintTooltip(QPainter& painter, const Theme& theme) const;
    QSizeF tooltipSize() const;

    QList<ChartPoint> m_points;
    QColor m_color;
    int m_tweenMs;
    QEasingCurve m_curve;
    Frame m_from;
    Frame m_to;
    qreal m_progress = 1;
    int m_hovered = -1;
    QPointer<QVariantAnimation> m_tween;
};

} // namespace vorimo
