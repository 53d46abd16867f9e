#include "ui/layout/ContentSlot.h"

#include "ui/kit/TabChain.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>
#include <QWidget>

namespace vorimo {
namespace {

// The widgets `layout` holds, through its inner layouts, in their order.
void slotWidgetsOf(QLayout* layout, QList<QWidget*>& out) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            out << w;
        else if (QLayout* inner = item->layout())
            slotWidgetsOf(inner, out);
    }
}

// The widget standing before `target` (a widget, else the place of `inner`) in `layout`, through
// its inner layouts; null when none stands before it. `found` tells the target was met.
QWidget* slotWidgetBefore(QLayout* layout, const QWidget* target, const QLayout* inner, bool* found) {
    QWidget* before = nullptr;
    for (int i = 0; layout && i < layout->count() && !*found; ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (w == target) {
                *found = true;
                break;
            }
            before = w;
        } else if (QLayout* sub = item->layout()) {
            if (sub == inner) {
                *found = true;
                break;
            }
            if (QWidget* last = slotWidgetBefore(sub, target, inner, found))
                before = last;
        }
    }
    return before;
}

// The last widget of `widget`'s run in the focus chain: the widget and its descendants after it.
QWidget* slotRunEnd(QWidget* widget) {
    QWidget* end = widget;
    for (QWidget* w = widget->nextInFocusChain(); w && w != widget && widget->isAncestorOf(w);
         w = w->nextInFocusChain())
        end = w;
    return end;
}

// Empties `layout`, hiding and deleting (later) its widgets but those spared.
void slotClear(QLayout* layout, const QList<QWidget*>& spared) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (!spared.contains(w)) {
                w->hide();
                w->deleteLater();
            }
        } else if (QLayout* inner = item->layout()) {
            slotClear(inner, spared);
        }
        delete item;
    }
}

// The keyboard user's place when the focus is in `content`, told by the keys up to `scope` (the
// widget that owns the slot: a card's own key counts, as well as its parts'); an empty place when
// the focus is elsewhere.
FocusPlace slotPlaceIn(const QWidget* content, QWidget* scope) {
    if (!content)
        return {};
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = content->window()->focusWidget();
    if (!focus || (focus != content && !content->isAncestorOf(focus)))
        return {};
    const FocusPlace place = scope ? FocusPlace::capture(scope) : FocusPlace();
    return place.isEmpty() ? FocusPlace::capture(content) : place;
}

} // namespace

ContentSlot::ContentSlot(QBoxLayout* layout, int index)
    : m_kind(Kind::InLayout)
    , m_layout(layout)
    , m_index(index) {}

ContentSlot ContentSlot::wholeOf(QBoxLayout* layout) {
    ContentSlot slot(layout);
    slot.m_kind = Kind::WholeLayout;
    return slot;
}

ContentSlot::ContentSlot(QScrollArea* area)
    : m_kind(Kind::ScrollArea)
    , m_area(area) {}

QWidget* ContentSlot::content() const {
    const QList<QWidget*> all = widgets();
    return all.isEmpty() ? nullptr : all.first();
}

QList<QWidget*> ContentSlot::widgets() const {
    QList<QWidget*> out;
    if (m_kind == Kind::ScrollArea) {
        if (m_area && m_area->widget())
            out << m_area->widget();
    } else if (m_kind == Kind::WholeLayout) {
        slotWidgetsOf(m_layout, out);
    } else {
        for (const QPointer<QWidget>& w : m_widgets) {
            if (w)
                out << w;
        }
    }
    return out;
}

void ContentSlot::replace(QWidget* next, QWidget* scope, int stretch) {
    Swap swap(*this, scope);
    swap.put(next, stretch);
}

QWidget* ContentSlot::holder() const {
    if (m_kind == Kind::ScrollArea)
        return m_area;
    return m_layout ? m_layout->parentWidget() : nullptr;
}

QWidget* ContentSlot::oldContent() const {
    // A whole layout is one place for the keyboard: the widget that holds it.
    if (m_kind == Kind::WholeLayout)
        return holder();
    return content();
}

void ContentSlot::takeOut(const QList<QWidget*>& spared) {
    if (m_kind == Kind::WholeLayout && m_layout) {
        slotClear(m_layout, spared);
    } else if (m_kind == Kind::ScrollArea && m_area) {
        if (QWidget* old = m_area->widget(); old && !spared.contains(old)) {
            m_area->takeWidget();
            old->hide();
            old->deleteLater();
        }
    } else if (m_kind == Kind::InLayout && m_layout) {
        for (QWidget* old : widgets()) {
            const int at = m_layout->indexOf(old);
            if (at >= 0)
                m_index = at;
            m_layout->removeWidget(old);
            if (!spared.contains(old)) {
                old->hide();
                old->deleteLater();
            }
        }
    }
    m_widgets.clear();
}

QWidget* ContentSlot::anchorFor(QWidget* first) const {
    QWidget* within = holder();
    if (!within || m_kind == Kind::ScrollArea)
        return within;
    bool found = false;
    const QLayout* inner = m_kind == Kind::WholeLayout ? m_layout.data() : nullptr;
    QWidget* before = slotWidgetBefore(within->layout(), first, inner, &found);
    return found && before ? slotRunEnd(before) : within;
}

ContentSlot::Swap::Swap(ContentSlot& slot, QWidget* scope)
    : m_slot(slot) {
    QAbstractScrollArea* area =
        slot.m_kind == Kind::ScrollArea ? slot.m_area.data() : ScrollPlace::outermostIn(slot.content());
    m_keepsScroll = area != nullptr;
    m_scroll = ScrollPlace::of(area);
    m_keeper.emplace(slotPlaceIn(slot.oldContent(), scope), slot.oldContent(), scope);
}

ContentSlot::Swap::~Swap() {
    finish();
}

void ContentSlot::Swap::spare(QWidget* widget) {
    if (widget)
        m_spared << widget;
}

void ContentSlot::Swap::put(QWidget* next, int stretch) {
    m_slot.takeOut(m_spared);
    if (!next)
        return;
    if (m_slot.m_kind == Kind::ScrollArea) {
        if (m_slot.m_area)
            m_slot.m_area->setWidget(next);
    } else if (m_slot.m_layout) {
        const int at = m_slot.m_index < 0 || m_slot.m_index > m_slot.m_layout->count()
                           ? m_slot.m_layout->count()
                           : m_slot.m_index;
        m_slot.m_layout->insertWidget(at, next, stretch);
        if (m_slot.m_kind == Kind::InLayout)
            m_slot.m_index = at;
    }
    placeNew({next}, true);
}

void ContentSlot::Swap::fill(const std::function<void(QBoxLayout*)>& fill) {
    if (QBoxLayout* layout = clear()) {
        fill(layout);
        placeFilled();
    }
}

QBoxLayout* ContentSlot::Swap::clear() {
    m_slot.takeOut(m_spared);
    if (!m_slot.m_layout || m_slot.m_kind != Kind::WholeLayout)
        return nullptr;
    m_filling = true;
    return m_slot.m_layout;
}

void ContentSlot::Swap::placeFilled() {
    if (!m_filling || !m_slot.m_layout)
        return;
    m_filling = false;
    QList<QWidget*> added;
    slotWidgetsOf(m_slot.m_layout, added);
    placeNew(added, false);
}

void ContentSlot::Swap::placeNew(const QList<QWidget*>& added, bool shown) {
    QWidget* within = m_slot.holder();
    for (QWidget* w : added)
        m_slot.m_widgets << QPointer<QWidget>(w);
    if (!within || added.isEmpty())
        return;
    // Shown now rather than a turn later, so that the focus can be given to it at once; a widget the
    // filling hid stays hidden, one put is shown.
    for (QWidget* w : added) {
        if (shown ||
            (within->isVisible() && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))))
            w->show();
    }
    // Built apart, the new content joined the focus chain at the window's end: it takes its place
    // after what comes before it.
    TabChain::moveAfter(m_slot.anchorFor(added.first()), added);
}

void ContentSlot::Swap::finish() {
    if (m_done)
        return;
    placeFilled();
    m_done = true;
    if (m_keepsScroll && !m_scroll.isEmpty()) {
        QAbstractScrollArea* area = m_slot.m_kind == Kind::ScrollArea
                                        ? m_slot.m_area.data()
                                        : ScrollPlace::outermostIn(m_slot.content());
        m_scroll.restore(area);
    }
    // Given back once the scroll place is restored, so that the focus lands where the user sees.
    m_keeper->giveBack();
}

} // namespace vorimo
