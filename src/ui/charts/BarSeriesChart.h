#pragma once

#include "ui/charts/ChartWidget.h"
#include "ui/theme/AppColors.h"

#include <functional>

namespace vorimo {

// One bar per value on a faint track, spread over the width with equal space around each; the
// last bar in a darker tone. A negative value grows downwards from the zero line. Every bar is
// labelled underneath; tooltips give the label and the caller's text of the value. New points
// arrive over 600 ms on an ease-out cubic curve.
class BarSeriesChart final : public ChartWidget {
    Q_OBJECT

public:
    using Format = std::function<QString(double)>;

    static constexpr QRgb kLastBarFoot = AppColors::orange;

    BarSeriesChart(const QList<ChartPoint>& points, const QColor& color, qreal height, Format format,
                   QWidget* parent = nullptr);

    // Each bar as drawn now.
    QList<QRectF> shownBars() const;

protected:
    AxisRange rangeFor(const QList<double>& values) const override;
    QList<AxisLabel> axisLabels(const AxisRange& range) const override;
    QMarginsF reserved() const override;
    double entryValue(const AxisRange&) const override { return 0; }
    int indexAt(const QPointF& pos) const override;
    QPointF tooltipAnchor(int index) const override;
    QString tooltipFor(int index) const override;
    QFont tooltipValueFont() const override;
    void paintChart(QPainter& painter, const Theme& theme) override;

private:
    Format m_format;
};

} // namespace vorimo
