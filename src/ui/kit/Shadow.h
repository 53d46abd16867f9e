#pragma once

#include <QColor>
#include <QPointF>

class QWidget;

namespace vorimo {

// Soft shadows under widgets, drawn outside their bounds by a drop-shadow effect. A widget has
// one graphics effect: one that fades or slides (Motion) goes on a parent of the shadowed widget.
class Shadow final {
public:
    Shadow() = delete;

    // `blur` is the blur radius in logical pixels; `offset` moves the shadow (down is positive y).
    static void apply(QWidget* widget, const QColor& color, const QPointF& offset, qreal blur);
    // Material elevation levels 0 to 5 in the theme's shadow colour; level 0 removes the shadow.
    static void elevation(QWidget* widget, int level);
    static void remove(QWidget* widget);
};

} // namespace vorimo
