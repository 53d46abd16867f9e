#pragma once

class QAccessibleEvent;
class QWidget;

namespace vorimo {

// Qt tells of a subtree being shown widget by widget, its leaves first and its top last: a page
// rebuilt on screen sent a show for each of its hundreds of widgets, and a screen reader behind
// that burst dropped what waited. The shows wait here instead; a widget's show drops the waiting
// shows of the widgets under it, so a subtree shown at once is told by its top alone (a reader
// reads the rest when it gets there). What waits goes out, oldest first, before any other event
// and when control is back in the event loop.
class PendingShows final {
public:
    PendingShows() = delete;

    // Where the shows go when they leave (the rest of the kit's event screen).
    using Send = void (*)(QAccessibleEvent* event);

    // Holds the show of `widget` (replacing those of the widgets under it) until the next flush.
    static void hold(QWidget* widget, Send send);
    // Drops the held shows of the widgets under `widget`, whose own show is told otherwise (a
    // live message's, by its announcement).
    static void dropUnder(const QWidget* widget);
    // Sends what is held, of the widgets still showing.
    static void flush();
    // Whether a show is held.
    static bool isHolding();
};

} // namespace vorimo
