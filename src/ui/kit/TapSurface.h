#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vorimo {

// A surface that answers pointer and keyboard: a hover, focus and press state layer and a
// ripple from the press point, clipped to its rounded shape. The focus layer shows with the kit's
// focus ring (FocusRing), whatever gave the focus. It emits clicked() on a release
// inside it, or on Space and Enter. A surface that is not interactive shows no states at all.
// Subclasses paint their background, call paintStates(), then paint their content.
class TapSurface : public QWidget {
    Q_OBJECT

public:
    // The state layer's opacity while the surface shows the focus, the strongest state it keeps.
    static constexpr qreal kFocusLayer = 0.10;

    explicit TapSurface(QWidget* parent = nullptr);

    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive);

    qreal radius() const { return m_radius; }
    // A negative radius makes the shape fully rounded (a capsule or circle).
    void setRadius(qreal radius);

    // The colour of the state layer and ripple; on-surface when not set.
    void setStateColor(const QColor& color);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

signals:
    void clicked();

protected:
    QPainterPath shape() const;
    QColor stateColor() const;
    void paintStates(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startRipple(const QPointF& centre);
    void releaseRipple();

    bool m_interactive = true;
    qreal m_radius = 12;
    QColor m_stateColor;
    bool m_hovered = false;
    bool m_pressed = false;
    QPointF m_rippleCentre;
    qreal m_rippleRadius = 0;
    qreal m_rippleOpacity = 0;
    QPointer<QVariantAnimation> m_rippleGrow;
};

} // namespace vorimo
