#include "ui/kit/CheckBox.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"

#include <QPainter>

namespace vorimo {

CheckBox::CheckBox(QWidget* parent)
    : ToggleSurface(parent) {}

void CheckBox::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::active().scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStates(painter);
    QColor color = isChecked() ? QColor::fromRgba(s.primary) : QColor::fromRgba(s.onSurfaceVariant);
    if (!isEnabled())
        color = withOpacity(QColor::fromRgba(s.onSurface), 0.38);
    // The glyphs draw the box in a 24 em square: 18 wide with its edge, as the check box is.
    const Icon glyph = Icon::named(isChecked() ? "check_box" : "check_box_outline_blank");
    glyph.paint(painter, QRectF(rect()), 24, color);
}

} // namespace vorimo
