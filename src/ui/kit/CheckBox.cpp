#include "ui/kit/CheckBox.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"

#include <QPainter>

namespace vorimo {

CheckBox::CheckBox(QWidget* parent)
    : TapSurface(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setRadius(-1);
    connect(this, &TapSurface::clicked, this, [this] { setChecked(!m_checked); });
}

void CheckBox::setChecked(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
    emit toggled(checked);
}

void CheckBox::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::active().scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStates(painter);
    QColor color = m_checked ? QColor::fromRgba(s.primary) : QColor::fromRgba(s.onSurfaceVariant);
    if (!isEnabled())
        color = withOpacity(QColor::fromRgba(s.onSurface), 0.38);
    // The glyphs draw the box in a 24 em square: 18 wide with its edge, as the check box is.
    const Icon glyph = Icon::named(m_checked ? "check_box" : "check_box_outline_blank");
    glyph.paint(painter, QRectF(rect()), 24, color);
}

} // namespace vorimo
