#include "ui/theme/MotionEffect.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorimo {

MotionEffect::MotionEffect(QObject* parent)
    : QGraphicsEffect(parent) {
    settle();
}

MotionEffect* MotionEffect::on(QWidget* widget) {
    if (auto* existing = qobject_cast<MotionEffect*>(widget->graphicsEffect()))
        return existing;
    auto* effect = new MotionEffect(widget);
    widget->setGraphicsEffect(effect);
    return effect;
}

void MotionEffect::setOpacity(qreal opacity) {
    // Curves that overshoot (ease-out-back) would otherwise push it past 1.
    opacity = std::clamp<qreal>(opacity, 0, 1);
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    settle();
    update();
}

void MotionEffect::setOffsetX(qreal pixels) {
    if (qFuzzyCompare(1 + m_offsetX, 1 + pixels))
        return;
    m_offsetX = pixels;
    settle();
    updateBoundingRect();
    update();
}

void MotionEffect::setOffsetY(qreal fraction) {
    if (qFuzzyCompare(1 + m_offsetY, 1 + fraction))
        return;
    m_offsetY = fraction;
    settle();
    updateBoundingRect();
    update();
}

void MotionEffect::setScale(qreal scale) {
    if (qFuzzyCompare(m_scale, scale))
        return;
    m_scale = scale;
    settle();
    updateBoundingRect();
    update();
}

void MotionEffect::settle() {
    // At rest the effect steps aside: Qt's direct source drawing loses the pictures of children
    // that carry effects of their own (a logo's shadow), so nothing must be drawn through it.
    setEnabled(!isIdentity());
}

bool MotionEffect::isIdentity() const {
    return qFuzzyCompare(m_opacity, 1) && qFuzzyIsNull(m_offsetX) && qFuzzyIsNull(m_offsetY) &&
           qFuzzyCompare(m_scale, 1);
}

QRectF MotionEffect::boundingRectFor(const QRectF& rect) const {
    // Room for the shifted and the overshooting picture, so no frame is clipped.
    const qreal grow = std::max<qreal>(0, m_scale - 1) / 2;
    const qreal dx = std::abs(m_offsetX) + rect.width() * grow;
    const qreal dy = std::abs(m_offsetY) * rect.height() + rect.height() * grow;
    return rect.adjusted(-dx, -dy, dx, dy);
}

void MotionEffect::draw(QPainter* painter) {
    if (m_opacity <= 0)
        return;
    if (isIdentity()) {
        drawSource(painter);
        return;
    }
    QPoint origin;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(m_offsetX, m_offsetY * box.height());
    painter->translate(box.center());
    painter->scale(m_scale, m_scale);
    painter->translate(-box.center());
    painter->drawPixmap(origin, picture);
    painter->restore();
}

} // namespace vorimo
