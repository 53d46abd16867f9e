#pragma once

#include <QGraphicsEffect>

namespace vorimo {

// Draws a widget faded, shifted and scaled about its centre, without moving it in its layout.
// The properties are what Motion animates.
class MotionEffect final : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY)
    Q_PROPERTY(qreal scale READ scale WRITE setScale)

public:
    explicit MotionEffect(QObject* parent = nullptr);

    // The effect on `widget`, installed when it has none.
    static MotionEffect* on(QWidget* widget);

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    // Horizontal shift in logical pixels.
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal pixels);
    // Vertical shift as a fraction of the widget's height (0.3 = 30 % of it downwards).
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal fraction);
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

    bool isIdentity() const;

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    void settle();

    qreal m_opacity = 1;
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;
    qreal m_scale = 1;
};

} // namespace vorimo
