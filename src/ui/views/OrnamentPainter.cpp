/*
 * Places header decorations by fractions of an area, so they keep their arrangement at any size.
 * circles() and arc() only compute geometry, and paint() draws it, circles first and the arc over
 * them. Nothing is clipped here, so shapes may run past the area.
 */
#include "ui/views/OrnamentPainter.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"

#include <QPainter>

namespace vorimo {

QList<OrnamentPainter::Circle> OrnamentPainter::circles(const QSizeF& area) {
    const qreal w = area.width();
    const qreal h = area.height();
    // Centres follow both sides but radii the width alone, so the shapes stay round. For 400 × 200
    // the first circle is centred on (368, 10) with radius 152 and crosses the top and right
    // edges.
    return {{QPointF(0.92 * w, 0.05 * h), 0.38 * w}, {QPointF(0.05 * w, 0.95 * h), 0.28 * w}};
}

OrnamentPainter::Arc OrnamentPainter::arc(const QSizeF& area) {
    // The sweep of 216 is 60% of a full turn, so the arc goes from the top clockwise to 126
    // degrees, at the lower left. The line stays 1.2 wide whatever the area.
    return {QPointF(0.78 * area.width(), 0.6 * area.height()), 0.22 * area.width(), -90, 216, 1.2};
}

void OrnamentPainter::paint(QPainter& painter, const QSizeF& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::white, 0.06));
    for (const Circle& c : circles(area))
        painter.drawEllipse(c.centre, c.radius, c.radius);

    const Arc a = arc(area);
    QPen pen(withOpacity(QColor::fromRgba(AppColors::honey), 0.22), a.width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Negating turns the clockwise angles of Arc into Qt's: the start of -90 becomes 1440, which
    // is still the top, and the sweep of 216 becomes -3456, which is clockwise.
    const QRectF box(a.centre.x() - a.radius, a.centre.y() - a.radius, 2 * a.radius, 2 * a.radius);
    // Qt counts angles anticlockwise in sixteenths of a degree.
    painter.drawArc(box, qRound(-a.startDegrees * 16), qRound(-a.sweepDegrees * 16));
    painter.restore();
}

} // namespace vorimo
