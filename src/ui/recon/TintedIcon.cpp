/*
 * Draws one icon in a fixed square. The colour is settled at each paint, so an icon without its
 * own takes that of the theme active then.
 */
#include "ui/recon/TintedIcon.h"

#include "ui/theme/AppTheme.h"

#include <QPainter>

namespace vorimo {

TintedIcon::TintedIcon(Icon icon, std::optional<QColor> color, int size, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_color(color)
    , m_size(size) {
    setFixedSize(size, size);
    // Clicks pass to the widget that holds the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TintedIcon::setIcon(Icon icon) {
    m_icon = std::move(icon);
    update();
}

void TintedIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Theme& theme = AppTheme::active();
    m_icon.paint(painter, QRectF(rect()), m_size,
                 m_color.value_or(theme.color(theme.scheme.onSurfaceVariant)));
}

} // namespace vorimo
