/*
 * Paints a field's background and then at most one edge, chosen from the state passed in. An error
 * outranks focus in the choice of colour, while focus still decides the width of the error edge.
 */
#include "ui/kit/FieldBox.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QPainter>
#include <QPainterPath>

namespace vorimo {

void FieldBox::paint(QPainter& painter, const QRectF& box, const State& state) {
    const Theme::TextField& style = AppTheme::active().textField;
    QPainterPath fill;
    fill.addRoundedRect(box, style.radius, style.radius);
    painter.fillPath(fill, state.enabled ? style.fill : withOpacity(style.fill, 0.5));
    if (!state.enabled)
        return;
    QColor edge = style.enabledEdge;
    qreal edgeWidth = style.enabledEdgeWidth;
    if (state.error) {
        edge = style.errorEdge;
        edgeWidth = state.focused ? style.focusedErrorEdgeWidth : style.errorEdgeWidth;
    } else if (state.focused) {
        edge = style.focusedEdge;
        edgeWidth = style.focusedEdgeWidth;
    }
    // A theme can leave out an edge with a width of zero; Qt would draw a pen of width 0 as a
    // one-pixel line.
    if (edgeWidth <= 0)
        return;
    // Inset by half the pen so that the whole stroke stays inside the box.
    const qreal h = edgeWidth / 2;
    painter.save();
    painter.setPen(QPen(edge, edgeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(h, h, -h, -h), style.radius - h, style.radius - h);
    painter.restore();
}

} // namespace vorimo
