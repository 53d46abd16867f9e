#include "ui/layout/TabWeave.h"

#include "ui/kit/TabChain.h"
#include "ui/kit/TabStop.h"
#include "ui/layout/LazyColumn.h"

#include <QSet>
#include <QWidget>

#include <algorithm>

namespace vorimo {
namespace {

// How many built rows above a row just built are asked for a control to follow in the chain.
constexpr int kWeaveTabProbe = 32;

} // namespace

TabWeave::TabWeave(LazyColumn& column)
    : m_column(column) {}

void TabWeave::place(int index, QWidget* row) {
    const QList<QWidget*> stops = TabStop::stopsOf(row);
    if (stops.isEmpty())
        return;
    m_placedStops = true;
    QWidget* anchor = nullptr;
    for (int j = index - 1, probed = 0; j >= 0 && !anchor && probed < kWeaveTabProbe; --j) {
        if (QWidget* above = m_column.rowAt(j)) {
            ++probed;
            const QList<QWidget*> aboveStops = TabStop::stopsOf(above);
            if (!aboveStops.isEmpty())
                anchor = aboveStops.last();
        }
    }
    QWidget* previous = anchor ? anchor : &m_column;
    for (QWidget* stop : stops) {
        TabChain::follow(previous, stop);
        previous = stop;
    }
}

void TabWeave::placeEntryPoints() {
    const int first = m_column.firstVisibleRow();
    if (first < 0) {
        // No row in view: the column takes the Tab that arrives and hands it to the first row
        // (Shift+Tab to the last); the rows are placed again once some come into view.
        if (holdsControls())
            m_column.setFocusPolicy(Qt::TabFocus);
        m_entryFirst = -1;
        m_entryLast = -1;
        return;
    }
    int last = first;
    while (last + 1 < m_column.count() && m_column.rowInView(last + 1))
        ++last;
    if (first == m_entryFirst && last == m_entryLast && m_head && m_tail)
        return;
    QWidget* head = nullptr;
    QWidget* tail = nullptr;
    for (int i = first; i <= last; ++i) {
        QWidget* row = m_column.rowAt(i);
        const QList<QWidget*> stops = row ? TabStop::stopsOf(row) : QList<QWidget*>();
        if (stops.isEmpty())
            continue;
        if (!head)
            head = stops.first();
        tail = stops.last();
    }
    // No control in view: the column itself takes the Tab that arrives and hands it to the
    // nearest row with one, which the focus chain does not hold yet. One control alone in view
    // cannot stand both first and last in the column's run: the column takes the Tab from above
    // for it, and it stands last, for the Shift+Tab from below.
    // A list known to hold none (rows of text only) stays out of the Tab order, unless its rows
    // are read.
    const bool standIn = !head || head == tail;
    m_column.setFocusPolicy(standIn && (holdsControls() || m_column.readsRows()) ? Qt::TabFocus
                                                                                 : Qt::NoFocus);
    if (!head)
        return;
    // Tab from the control before the list goes to the first stop after the column: the first row
    // in view; Shift+Tab from the one after it to the last stop of the column's run.
    TabChain::follow(&m_column, head);
    QWidget* end = head;
    for (QWidget* w = head->nextInFocusChain(); w && w != &m_column && m_column.isAncestorOf(w);
         w = w->nextInFocusChain())
        end = w;
    if (end != tail)
        TabChain::follow(end, tail);
    m_entryFirst = first;
    m_entryLast = last;
    m_head = head;
    m_tail = tail;
}

bool TabWeave::holdsControls() const {
    return m_placedStops || m_column.m_mayTakeTab;
}

bool TabWeave::moveFrom(QWidget* focus, int index, bool next) {
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const QList<QWidget*> stops = TabStop::stopsOf(m_column.rowAt(index));
    const qsizetype at = stops.indexOf(focus);
    const qsizetype to = at + (next ? 1 : -1);
    if (at >= 0 && to >= 0 && to < stops.size()) {
        stops[to]->setFocus(reason);
        return true;
    }
    // On to the next row with a control, however far: the rows between are built as they are
    // passed (and let go again once out of reach), those the records say hold none are not.
    const int step = next ? 1 : -1;
    for (int j = index + step; j >= 0 && j < m_column.count(); j += step) {
        if (!m_column.rowMayTakeTab(j))
            continue;
        QWidget* row = m_column.ensureBuilt(j);
        const QList<QWidget*> found = TabStop::stopsOf(row);
        if (found.isEmpty())
            continue;
        m_column.scrollToRow(j);
        (next ? found.first() : found.last())->setFocus(reason);
        return true;
    }
    return leave(next);
}

bool TabWeave::enter(bool next, Qt::FocusReason reason) {
    const int count = m_column.count();
    if (count == 0)
        return false;
    // The rows in view, in the walk's direction, then on past the view's edge.
    QList<int> order;
    const int first = m_column.firstVisibleRow();
    if (first >= 0) {
        for (int i = first; i < count && m_column.rowInView(i); ++i)
            order << i;
    }
    if (!next)
        std::reverse(order.begin(), order.end());
    const int step = next ? 1 : -1;
    const int from = order.isEmpty() ? (next ? 0 : count - 1) : order.last() + step;
    for (int j = from; j >= 0 && j < count; j += step)
        order << j;
    for (int i : std::as_const(order)) {
        if (!m_column.rowMayTakeTab(i))
            continue;
        const QList<QWidget*> stops = TabStop::stopsOf(m_column.ensureBuilt(i));
        if (stops.isEmpty())
            continue;
        m_column.scrollToRow(i);
        (next ? stops.first() : stops.last())->setFocus(reason);
        return true;
    }
    return false;
}

bool TabWeave::leave(bool next) {
    // The rows join the focus chain at their column, in list order, but a row built later than
    // its neighbours may lack its place: past the column's ends, the next stop is the first one
    // outside it, and another list is entered by its rows in view.
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    QSet<const LazyColumn*> entered;
    QWidget* w = &m_column;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == &m_column)
            return m_column.QWidget::focusNextPrevChild(next);
        if (m_column.isAncestorOf(w) || w->window() != m_column.window())
            continue;
        // A list stands at its own place in the chain, wherever its rows' controls went.
        LazyColumn* other = qobject_cast<LazyColumn*>(w);
        if (other && !other->isAncestorOf(&m_column) && other->isVisible() && !other->isReadByRow()) {
            if (!entered.contains(other)) {
                entered.insert(other);
                if (other->m_weave->enter(next, reason))
                    return true;
            }
            continue;
        }
        // Another list's row control: that list is entered by its rows in view. A part of a row
        // that takes no focus stays behind in the chain where the row was built: it says nothing.
        other = nullptr;
        const bool stop = TabStop::takesTab(w);
        for (QWidget* up = w->parentWidget(); up && !other && stop; up = up->parentWidget())
            other = qobject_cast<LazyColumn*>(up);
        if (other && other != &m_column && !other->isAncestorOf(&m_column)) {
            if (!entered.contains(other) && other->isVisible()) {
                entered.insert(other);
                if (other->m_weave->enter(next, reason))
                    return true;
            }
            continue;
        }
        if (TabStop::isStop(w)) {
            w->setFocus(reason);
            return true;
        }
    }
}

} // namespace vorimo
