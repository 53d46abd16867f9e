/*
 * Paints one icon over the tap surface's state drawing, picking the colour at each paint, and
 * keeps a checked flag that is told to screen readers but not drawn.
 */
#include "ui/kit/IconButton.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QPainter>

namespace vorimo {

IconButton::IconButton(const Icon& icon, QWidget* parent)
    : TapSurface(parent)
    , m_icon(icon) {
    setRadius(-1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setIcon(const Icon& icon) {
    m_icon = icon;
    update();
}

void IconButton::setIconColor(const QColor& color) {
    m_color = color;
    setStateColor(color);
}

void IconButton::setIconSize(qreal size) {
    m_iconSize = size;
    update();
}

// The edge is the size hint, which the fixed policy turns into the layout's size, so a change
// needs a new layout; the icon's size needs only a repaint.
void IconButton::setEdge(int edge) {
    m_edge = edge;
    updateGeometry();
}

void IconButton::setCheckable(bool checkable) {
    m_checkable = checkable;
}

// Setting the same value again tells readers nothing.
void IconButton::setChecked(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    if (m_checkable)
        KitAccessibility::checkedChanged(this);
}

QSize IconButton::sizeHint() const {
    return {m_edge, m_edge};
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStates(painter);
    QColor color = m_color.isValid() ? m_color : QColor::fromRgba(AppTheme::active().scheme.onSurfaceVariant);
    // Disabled wins even over a colour set through setIconColor.
    if (!isEnabled())
        color = withOpacity(QColor::fromRgba(AppTheme::active().scheme.onSurface), 0.38);
    m_icon.paint(painter, QRectF(rect()), m_iconSize, color);
}

} // namespace vorimo
