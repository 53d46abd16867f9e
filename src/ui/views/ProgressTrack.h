#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vorimo {

// A thin rounded bar filled to a fraction: `value` clamped to 0..1, NaN drawn as empty. The
// fill runs from 0 to the value over 900 ms (ease-out cubic) when the bar is first shown, and a
// later value runs on from the fraction on screen over the same time.
class ProgressTrack final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDurationMs = 900;

    ProgressTrack(double value, const QColor& color, qreal height, QWidget* parent = nullptr);

    void setValue(double value);
    // The clamped value the bar runs to.
    double target() const { return m_target; }
    // The fraction on screen now.
    double fraction() const { return m_fraction; }
    QColor color() const { return m_color; }
    // 0..1; NaN gives 0.
    static double clampFraction(double value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void runTo(double target);

    QColor m_color;
    qreal m_height;
    double m_target = 0;
    double m_fraction = 0;
    bool m_shown = false;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace vorimo
