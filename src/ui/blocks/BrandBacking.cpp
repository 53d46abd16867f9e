/*
 * Lays out one child inside padding and paints a rounded panel behind it in the colour last set,
 * or nothing when that colour is fully transparent. navyFor supplies such a colour, taking its
 * opacity from a contrast calculation against the lightest brand colour.
 */
#include "ui/blocks/BrandBacking.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {

BrandBacking::BrandBacking(QWidget* child, const QMargins& padding, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_radius(radius) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    layout->addWidget(child);
}

QColor BrandBacking::navyFor(const QColor& ink, const QColor& veil) {
    const QColor navy = QColor::fromRgba(AppColors::navy);
    return withOpacity(navy, leastBacking(navy, AppColors::brandLightest(), ink, 4.6, veil));
}

void BrandBacking::setColor(const QColor& color) {
    m_color = color;
    update();
}

void BrandBacking::paintEvent(QPaintEvent*) {
    if (m_color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // At most half the height, so a low panel becomes a pill: a radius of 20 on a height of 24 is
    // drawn as 12.
    const qreal r = std::min(m_radius, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), r, r);
}

} // namespace vorimo
