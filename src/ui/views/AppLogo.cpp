/*
 * Draws the logo as a fixed square: LogoPainter paints the tile, a light edge follows on dark
 * backgrounds, and the shadow set in the constructor scales with the size.
 */
#include "ui/views/AppLogo.h"

#include "ui/kit/Shadow.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/views/LogoPainter.h"

#include <QPainter>

#include <cmath>

namespace vorimo {

AppLogo::AppLogo(qreal size, bool onDark, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_onDark(onDark) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Vorimo"));
    Shadow::apply(this, withOpacity(QColor::fromRgba(AppColors::amber), 0.3), QPointF(0, 0.08 * size),
                  0.35 * size);
}

QSize AppLogo::sizeHint() const {
    const int edge = static_cast<int>(std::round(m_size));
    return {edge, edge};
}

void AppLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    LogoPainter::paint(painter, box);
    if (m_onDark) {
        // Drawn over the tile, inside its rounded outline.
        const qreal w = edgeWidth();
        // A pen strokes half its width to each side of the path, so box and radius shrink by w /
        // 2. At size 100, w is 2 and r is 24, which puts the line's outer side on the box with
        // radius 25.
        const qreal r = 0.25 * m_size - w / 2;
        painter.setPen(QPen(withOpacity(Qt::white, 0.35), w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
    }
}

} // namespace vorimo
