#pragma once

#include "ui/layout/FocusKeeper.h"
#include "ui/layout/ScrollPlace.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QWidget;

namespace vorimo {

// The one place where content is built anew under the user: a page body reloaded, a column or a
// card rebuilt, a part of a view replaced. The slot stands at one place of a page (a widget of a
// box layout, every item of a box layout, or the widget of a scroll area) and replaces what is
// there in one sequence:
//
//     ContentSlot::Swap swap(m_body, this);   // before the new content is built
//     swap.put(buildBody());                 // or, for a whole layout, swap.clear() and fill it
//     // going out of scope: the scroll place and the focus are given back
//
// Begun, the swap takes the keyboard user's place when the focus is in the content (FocusKeeper:
// parked, so that hiding, deleting or taking over old widgets moves it nowhere) and the place of
// the scroll area it holds or stands in (ScrollPlace: by a keyed list's row, else by the offset).
// Put, the new content takes the old one's position in the layout and, in the focus chain, right
// after the content before it in the layout (else the widget holding the layout), however late it
// was built; it is shown at once where its parent is shown, so the focus can go to it now. The old
// content is hidden and deleted once control is back in the event loop (what asked for the new
// one may live in it), except widgets spared (taken over by the new content, or kept, such as a
// placeholder). Ended, the scroll place is restored, then the focus (the same control, else its
// counterpart by key, else the nearest control of its keyed place, else the page's heading),
// unless the user moved it meanwhile.
class ContentSlot final {
public:
    class Swap;

    ContentSlot() = default;
    // The widget at one place of `layout`: the first one put goes at `index` (-1: at the end).
    explicit ContentSlot(QBoxLayout* layout, int index = -1);
    // Every item of `layout`: a body of several widgets, cleared and filled whole.
    static ContentSlot wholeOf(QBoxLayout* layout);
    // The widget of a scroll area.
    explicit ContentSlot(QScrollArea* area);

    // The content put last (the first widget of a whole layout); null when none.
    QWidget* content() const;
    QList<QWidget*> widgets() const;

    // Replaces the content with `next` in one step: for content built without widgets of the old.
    void replace(QWidget* next, QWidget* scope, int stretch = 0);

private:
    enum class Kind { None, InLayout, WholeLayout, ScrollArea };

    QWidget* holder() const;
    QWidget* oldContent() const;
    void takeOut(const QList<QWidget*>& spared);
    QWidget* anchorFor(QWidget* first) const;

    Kind m_kind = Kind::None;
    QPointer<QBoxLayout> m_layout;
    QPointer<QScrollArea> m_area;
    int m_index = -1;
    QList<QPointer<QWidget>> m_widgets;
};

// One replacement of a slot's content (see ContentSlot).
class ContentSlot::Swap final {
public:
    // `scope` owns the slot (the view, the card): the focus is given back within it, and the place
    // is told by the keys up to it (a card's own key counts as well as its parts').
    Swap(ContentSlot& slot, QWidget* scope);
    ~Swap();

    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

    // Keeps `widget` of the old content from deletion (it is taken over, or kept hidden for later).
    void spare(QWidget* widget);
    // Puts `next` in place of the content.
    void put(QWidget* next, int stretch = 0);
    // Clears the slot's whole layout and fills it through `fill` (a slot made by wholeOf only).
    void fill(const std::function<void(QBoxLayout*)>& fill);
    // The same in two steps: the layout cleared, to be filled by the caller; what it holds at the
    // end of the swap (or at placeFilled) is placed as put content is. Null unless made by wholeOf.
    QBoxLayout* clear();
    void placeFilled();
    // Gives the scroll place and the focus back now; nothing more once done.
    void finish();

private:
    void placeNew(const QList<QWidget*>& added, bool shown);

    ContentSlot& m_slot;
    std::optional<FocusKeeper> m_keeper;
    ScrollPlace m_scroll;
    bool m_keepsScroll = false;
    bool m_filling = false;
    QList<QWidget*> m_spared;
    bool m_done = false;
};

} // namespace vorimo
