#pragma once

#include "ui/charts/ChartWidget.h"
#include "ui/theme/AppColors.h"

namespace vorimo {

// A smooth line through values in order, the area under it shaded and the last point marked in
// gold; a point's place in the list is its x. The value axis runs from lineMinY to niceMax; the
// bottom labels show every third point. Tooltips give the label and the value with thousands
// grouped. New points arrive over 600 ms on a linear curve.
class TrendLineChart final : public ChartWidget {
    Q_OBJECT

public:
    static constexpr QRgb kLastDot = AppColors::gold;

    TrendLineChart(const QList<ChartPoint>& points, const QColor& color, qreal height,
                   QWidget* parent = nullptr);

    // Where each point is drawn now.
    QList<QPointF> shownPoints() const;

protected:
    AxisRange rangeFor(const QList<double>& values) const override;
    QList<AxisLabel> axisLabels(const AxisRange& range) const override;
    QMarginsF reserved() const override;
    double entryValue(const AxisRange& from) const override { return from.min; }
    int indexAt(const QPointF& pos) const override;
    QPointF tooltipAnchor(int index) const override;
    QString tooltipFor(int index) const override;
    QFont tooltipValueFont() const override;
    void paintChart(QPainter& painter, const Theme& theme) override;
};

} // namespace vorimo
