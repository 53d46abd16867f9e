#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <functional>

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

    // A picture of a shape and its shadow, drawn once off screen: `makeCaster` makes the shape's
    // widget as a child of the holder it is given and puts its shadow on it; the shape is `size`
    // and the picture `reach` larger on every side. Decorations repeated on a page draw this
    // picture instead of each carrying a live effect, which blurs again on every paint.
    static QImage picture(const QSize& size, int reach, qreal devicePixelRatio,
                          const std::function<QWidget*(QWidget* holder)>& makeCaster);
};

} // namespace vorimo
