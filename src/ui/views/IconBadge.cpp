/*
 * Derives a whole badge from one colour and one size. The colours are worked out from the active
 * theme at each paint and not stored, so a theme change or a setter needs only update().
 */
#include "ui/views/IconBadge.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"

#include <QPainter>

#include <cmath>

namespace vorimo {

IconBadge::IconBadge(const Icon& icon, const QColor& color, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(color)
    , m_size(size) {
    // The widget is rounded up to whole pixels while painting uses the exact size: 40.5 gives a 41
    // px widget with a 40.5 square in it.
    setFixedSize(sizeHint());
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void IconBadge::setIcon(const Icon& icon) {
    m_icon = icon;
    update();
}

void IconBadge::setColor(const QColor& color) {
    m_color = color;
    update();
}

QColor IconBadge::foreground() const {
    // A colour with its own ink in the theme takes it; the others lighten toward white in dark.
    const QColor ink = AppTheme::ink(m_color);
    // An ink equal to the colour itself means the theme has no separate ink for it. Only then, and
    // only in dark, is the 0.3 blend applied.
    return AppTheme::active().isDark() && ink == m_color ? blend(m_color, Qt::white, 0.3) : ink;
}

QColor IconBadge::background() const {
    return withOpacity(m_color, AppTheme::active().isDark() ? 0.22 : 0.12);
}

QSize IconBadge::sizeHint() const {
    const int edge = static_cast<int>(std::ceil(m_size));
    return {edge, edge};
}

void IconBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    // Corner and icon scale with the square: at size 40 the radius is 12.8 and the icon 20.
    const qreal r = 0.32 * m_size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(box, r, r);
    m_icon.paint(painter, box, 0.5 * m_size, foreground());
}

} // namespace vorimo
