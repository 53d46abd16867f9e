#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vorimo {

// A circular, indeterminate progress spinner. It turns only while shown and while motion is on;
// with motion off it stands as a still arc.
class Spinner final : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(qreal diameter = 24, qreal strokeWidth = 2.6, QWidget* parent = nullptr);

    // The arc's colour; primary when not set.
    void setColor(const QColor& color);
    QColor color() const;
    void setDiameter(qreal diameter);
    void setStrokeWidth(qreal width);
    // Drawn at this opacity (0 to 1), for a spinner that fades in over what it replaces.
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    bool isTurning() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void stop();

    qreal m_diameter;
    qreal m_strokeWidth;
    QColor m_color;
    qreal m_opacity = 1;
    qreal m_phase = 0; // 0..1 over one cycle
    QPointer<QVariantAnimation> m_turn;
};

} // namespace vorimo
