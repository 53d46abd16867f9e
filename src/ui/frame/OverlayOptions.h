#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

namespace vorimo {

enum class OverlayKind { Sheet, Dialog };

// How a sheet or dialog opens and what may close it.
struct OverlayOptions {
    // Sheets only. None: the sheet opens at its content's height and follows it, up to the full
    // window. A fraction (0.6): it opens at that share of the window's height and a drag on it
    // raises it up to maxFraction (0.92).
    std::optional<qreal> heightFraction;
    qreal maxFraction = 1.0;
    // A tap on the scrim, Escape and a drag down dismiss it; dismissAll() always does.
    bool dismissible = true;
    // Focused when it opens. When none, focus lands on the content's title (FocusLanding), so no
    // field is focused unasked; Tab then moves to its first control.
    QPointer<QWidget> focus;
    // The content stays a while, hidden, after the overlay has gone (Overlay::kReaderGraceMs):
    // a screen reader still building what it says for the control the focus went back to asks
    // of the node it left (a picker's day), and one destroyed meanwhile cost the whole utterance.
    bool contentOutlivesClose = false;
};

} // namespace vorimo
