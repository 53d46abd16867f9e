#pragma once

#include <QRectF>

class QPainter;

namespace vorimo {

// The filled, rounded box every field of the kit is drawn in, and its edge for the state the
// field is in: none while disabled, the error colour with an error, the focus colour (wider)
// while focused, the resting edge otherwise. Colours and widths come from the active theme.
struct FieldBox {
    struct State {
        bool enabled = true;
        bool focused = false;
        bool error = false;
    };

    static void paint(QPainter& painter, const QRectF& box, const State& state);
};

} // namespace vorimo
