#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace vorimo {

// The decorative layer over gradient headers: two faint white circles that reach past the edges
// and a honey arc, all placed by fractions of the area's size.
class OrnamentPainter final {
public:
    OrnamentPainter() = delete;

    struct Circle {
        QPointF centre;
        qreal radius = 0;
    };
    struct Arc {
        QPointF centre;
        qreal radius = 0;
        qreal startDegrees = 0; // clockwise from the x axis; -90 is the top
        qreal sweepDegrees = 0; // clockwise
        qreal width = 0;
    };

    static QList<Circle> circles(const QSizeF& area);
    static Arc arc(const QSizeF& area);
    static void paint(QPainter& painter, const QSizeF& area);
};

} // namespace vorimo
