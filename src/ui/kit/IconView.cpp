/*
 * Keeps the tint as one variant, filled by whichever constructor ran, and resolves it through
 * color() at each paint, so no theme colour is stored.
 */
#include "ui/kit/IconView.h"

#include "ui/theme/AppTheme.h"

#include <QPainter>

namespace vorimo {

IconView::IconView(Icon icon, Role role, int glyphSize, int boxSize, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_tint(role)
    , m_glyphSize(glyphSize) {
    setFixedSize(boxSize, boxSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

IconView::IconView(Icon icon, const QColor& color, int glyphSize, int boxSize, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_tint(color)
    , m_glyphSize(glyphSize) {
    setFixedSize(boxSize, boxSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setIcon(const Icon& icon) {
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

QColor IconView::color() const {
    // A role is a pointer to a member: &ColorScheme::onSurface reads onSurface from the scheme
    // active now. Failing that, the variant holds the fixed colour, so std::get finds it.
    if (const Role* role = std::get_if<Role>(&m_tint))
        return QColor::fromRgba(AppTheme::active().scheme.*(*role));
    return std::get<QColor>(m_tint);
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_icon.paint(painter, QRectF(rect()), m_glyphSize, color());
}

} // namespace vorimo
