/*
 * Draws the logo from code alone, so it stays sharp at any size. strokes() turns fixed grid
 * positions into lines for a given width, and paint() fills the tile and then draws those lines
 * over it in list order. Both work from the tile's own top left corner, and paint() moves the
 * painter there first.
 */
#include "ui/views/LogoPainter.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"

#include <QPainter>
#include <QPainterPath>

namespace vorimo {

QList<LogoPainter::Stroke> LogoPainter::strokes(qreal w) {
    // One grid unit in target units. At width 88 it is 2, so the peak's apex at (22, 8) lands on
    // (44, 16) and its 4.4 line becomes 8.8 wide.
    const qreal g = w / 44;
    const auto at = [g](qreal x, qreal y) { return QPointF(x * g, y * g); };
    const QColor white(Qt::white);
    const QColor sign = withOpacity(white, 0.92);
    const QColor navy = QColor::fromRgba(AppColors::navy);
    // The points are symmetric about x = 22: the plus is centred on 10.5 and the minus on 33.5.
    // The two bars are 2.8 thick and 4.8 apart between centres, which leaves 2 units of tile
    // showing between them.
    return {
        {QPolygonF({at(10.5, 36), at(22, 8), at(33.5, 36)}), 4.4 * g, white},
        {QPolygonF({at(18.6, 27.6), at(25.4, 27.6)}), 2.8 * g, navy},
        {QPolygonF({at(18.6, 32.4), at(25.4, 32.4)}), 2.8 * g, navy},
        {QPolygonF({at(10.5, 8.5), at(10.5, 14.5)}), 2.4 * g, sign},
        {QPolygonF({at(7.5, 11.5), at(13.5, 11.5)}), 2.4 * g, sign},
        {QPolygonF({at(30.5, 11.5), at(36.5, 11.5)}), 2.4 * g, sign},
    };
}

void LogoPainter::paint(QPainter& painter, const QRectF& box) {
    // Only the width counts: a box of 44 × 60 gets a 44 × 44 tile at its top.
    const qreal w = box.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    QLinearGradient tile(QPointF(0, 0), QPointF(w, w));
    tile.setColorAt(0.0, QColor::fromRgba(AppColors::honey));
    tile.setColorAt(0.55, QColor::fromRgba(AppColors::amber));
    tile.setColorAt(1.0, QColor::fromRgba(AppColors::brown));
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, w, w), cornerRadius(w), cornerRadius(w));
    painter.fillPath(square, tile);
    for (const Stroke& stroke : strokes(w)) {
        QPen pen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(stroke.points);
    }
    painter.restore();
}

} // namespace vorimo
