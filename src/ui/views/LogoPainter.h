#pragma once

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>

class QPainter;

namespace vorimo {

// The logo tile on a 44 × 44 grid, scaled to any width: a rounded gradient square with a white
// peak, two navy bars under its apex, and a plus and a minus at the top corners.
class LogoPainter final {
public:
    LogoPainter() = delete;

    // One open stroke: its points, width and colour, in the coordinates of a square of width w.
    struct Stroke {
        QPolygonF points;
        qreal width = 0;
        QColor color;
    };

    static QList<Stroke> strokes(qreal w);
    static qreal cornerRadius(qreal w) { return w / 4; }
    // Paints the tile and its strokes into the square `box` (round caps and joins).
    static void paint(QPainter& painter, const QRectF& box);
};

} // namespace vorimo
