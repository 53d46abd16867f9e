/*
 * Draws the wheel's backdrop through paint() and keeps the result in picture(). A new colour comes
 * as a whole new painter, whose empty picture forces a fresh drawing.
 */
#include "ui/tiles/WheelPainter.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Theme.h"

#include <QPainter>

namespace vorimo {

WheelPainter::WheelPainter(const QColor& primary)
    : m_primary(primary) {}

WheelPainter WheelPainter::fromTheme(const Theme& theme) {
    return WheelPainter(QColor::fromRgba(theme.scheme.primary));
}

qreal WheelPainter::orbitRadius(qreal width) {
    // 0.095 is half of RotationWheel's block diameter of 0.19, so the orbit runs through the block
    // centres: 300 wide gives 150 - 28.5 - 4 = 117.5.
    return width / 2 - 0.095 * width - 4;
}

void WheelPainter::paint(QPainter& painter, qreal width) const {
    const qreal r = orbitRadius(width);
    const QPointF centre(width / 2, width / 2);
    const QRectF orbit(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(m_primary, 0.08), 10));
    painter.drawEllipse(orbit);
    QPen arc(withOpacity(QColor::fromRgba(AppColors::gold), 0.8), 3);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
    painter.drawArc(orbit, 90 * 16, -qRound(kArcDegrees * 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_primary, 0.06));
    painter.drawEllipse(centre, 0.48 * r, 0.48 * r);
    painter.restore();
}

const QPixmap& WheelPainter::picture(qreal width, qreal devicePixelRatio) {
    const QSize pixels = (QSizeF(width, width) * devicePixelRatio).toSize();
    // Colour needs no check here, since it is fixed for as long as this picture is kept. The
    // returned reference shows the new picture after a later call with another size or ratio.
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != devicePixelRatio) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(devicePixelRatio);
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        paint(painter, width);
    }
    return m_picture;
}

} // namespace vorimo
