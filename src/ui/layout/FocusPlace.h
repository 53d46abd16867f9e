#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <Qt>

class QWidget;

namespace vorimo {

// The keyboard user's place, told so that it survives the content around it being built anew
// (a page body reloaded, a column rebuilt, an overlay closed, a button withdrawn). Screens only
// name their controls (FocusKey); the layers that rebuild content capture the place before and
// restore it after:
//
//     const FocusPlace place = FocusPlace::capture(oldContent);
//     ... replace oldContent ...
//     place.restore(scope);
//
// restore() puts focus, in this order of preference, on: the same control, while it is alive,
// visible and can take focus; else the control with the same key in `scope` (its counterpart
// in the new content); else, for the nearest keyed ancestor found again, the control at the same
// position among its Tab stops, or its first one (in a keyed list, the row now at the place of
// the row that went); else the heading of the page holding `scope`
// (FocusLanding). Never on a deleted or hidden widget, never on the window's first control. A row
// of a LazyColumn that holds the key but is not built yet is built, scrolled into view and
// focused as soon as its column is laid out.
class FocusPlace final {
public:
    FocusPlace() = default;

    // Where focus is now, when it is on `content` or inside it; an empty place otherwise (the
    // content's replacement then leaves focus alone).
    static FocusPlace capture(const QWidget* content);
    // The place of `control` itself (an overlay's opener), wherever focus is now.
    static FocusPlace of(QWidget* control);

    bool isEmpty() const { return !m_captured; }
    // The focused control when captured; null once it is deleted.
    QWidget* control() const { return m_control; }

    // Puts focus back within `scope` (see above). False when nothing could take it; an empty
    // place does nothing and answers false.
    bool restore(QWidget* scope, Qt::FocusReason reason = Qt::OtherFocusReason) const;

    // Whether `widget` can be given focus now: alive, shown, enabled and taking focus.
    static bool canTakeFocus(const QWidget* widget);
    // The controls of `root` that Tab stops at, shown ones only, in creation order.
    static QList<QWidget*> tabStopsOf(QWidget* root);
    // The heading focus lands on in the page holding `widget`: the nearest page (a widget in a
    // stack of pages) that offers one, else `widget`'s own. Null when neither offers one.
    static QWidget* headingFor(QWidget* widget);

private:
    struct Level {
        QString key;
        // The control's position among the keyed widget's Tab stops; -1 for the widget itself.
        int stop = -1;
        // For a keyed LazyColumn, the row that held the control: a row gone, the one now there.
        int row = -1;
    };

    static FocusPlace placeOf(QWidget* control, const QWidget* upTo);
    bool restoreLevel(QWidget* scope, int level, Qt::FocusReason reason) const;

    bool m_captured = false;
    QPointer<QWidget> m_control;
    QList<Level> m_levels; // innermost first
};

} // namespace vorimo
