#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QAbstractScrollArea;
class QWidget;

namespace vorimo {

// Whatever takes the keyboard focus is scrolled wholly into view, in every scroll area that
// holds it (the innermost first), clear of what floats over the view there: a floating action
// button, a bar or tab strip raised over the list, a pinned header. A widget floats over a scroll
// area when it is stacked above it (a later sibling of the area or of one of its ancestors, or a
// child of its viewport beside the content), is shown, overlaps the view and covers less than
// half of it. A control taller than the free part is shown from its top. A focus given by a
// mouse press is not moved: what was clicked is where the user sees it.
//
// One watcher for the application, installed by the frame; no screen scrolls to its focus.
class FocusInView final : public QObject {
    Q_OBJECT

public:
    static void install();

    // Scrolls `widget` into view as above, at once, as the layout stands now.
    static void show(QWidget* widget);
    // The part of `area`'s view that nothing floats over, beside `box` (in the view's
    // coordinates): the bands above and below taken by floating widgets it meets left out.
    static QRect freeViewOf(const QAbstractScrollArea* area, const QWidget* focus, const QRect& box);
    // How far to scroll `area` down (negative: up) so that `box` (in the view's coordinates)
    // lies wholly in its free view, as above; `focus` is what the box holds.
    static int shiftToShow(const QAbstractScrollArea* area, const QWidget* focus, const QRect& box);
    // The widget show() is scrolling into view now; null outside it.
    static const QWidget* showing();

private:
    FocusInView();
    void follow(QWidget* now);
    void showLater();

    QPointer<QWidget> m_focus;
    bool m_queued = false;
};

} // namespace vorimo
