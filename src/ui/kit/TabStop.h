#pragma once

#include <QList>

class QWidget;

namespace vorimo {

// The one answer to "does Tab stop here", asked by every layer that walks or weaves the focus
// chain (the user's place, the lists, the sheets' Tab trap, the landings, the screens): a widget
// that takes Tab focus itself (no focus proxy standing in for it) and is enabled. Whether it is
// shown is asked apart, against the widget that holds it, since a list keeps rows out of view
// that are still its rows.
class TabStop final {
public:
    TabStop() = delete;

    // Takes Tab focus, has no focus proxy and is enabled; shown or not.
    static bool takesTab(const QWidget* widget);
    // takesTab, and shown within `root`: `root` itself, or a widget visible to it.
    static bool isStopWithin(const QWidget* widget, const QWidget* root);
    // takesTab, and shown on screen now.
    static bool isStop(const QWidget* widget);
    // The Tab stops of `root` (itself included) shown within it, in creation order.
    static QList<QWidget*> stopsOf(QWidget* root);
};

} // namespace vorimo
