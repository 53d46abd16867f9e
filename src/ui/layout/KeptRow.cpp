#include "ui/layout/KeptRow.h"

#include "ui/layout/FocusInView.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vorimo {

KeptRow::KeptRow(LazyColumn& column)
    : m_column(column) {}

void KeptRow::keep(int index, int offset) {
    m_kept = {index, offset};
    applyKept();
}

bool KeptRow::moveUntold() const {
    return m_column.m_bar && m_column.m_bar->value() != m_lastValue;
}

void KeptRow::applyKept() {
    QScrollArea* area = m_column.m_area;
    QScrollBar* bar = m_column.m_bar;
    if (m_kept.index < 0 || !area || !area->widget() || !bar || !m_column.isVisible() ||
        m_column.width() <= 0)
        return;
    if (moveUntold())
        return;
    const int top = m_column.m_geometry.topOf(m_kept.index);
    const int y = m_column.mapTo(area->widget(), QPoint(0, top)).y() - m_kept.offset;
    const QScopedValueRollback moving(m_movingView, true);
    bar->setValue(std::clamp(y, bar->minimum(), bar->maximum()));
}

void KeptRow::followFocused() {
    if (!m_followed || moveUntold())
        return;
    QWidget* focus = QApplication::focusWidget();
    const int index = m_column.rowOf(m_followed);
    // Not before the focus has arrived: a row is scrolled to before it is focused.
    if (index >= 0 && focus && (focus == m_followed || m_followed->isAncestorOf(focus)))
        showInView(index);
}

void KeptRow::showInView(int index) {
    QScrollArea* area = m_column.m_area;
    QScrollBar* bar = m_column.m_bar;
    if (!area || !area->widget() || !bar)
        return;
    // Wholly, and clear of what floats over the view, as any focus is (FocusInView): the row is
    // placed by its known height, built or not yet laid out.
    const RowGeometry& geometry = m_column.m_geometry;
    const QRect box(m_column.mapTo(area->viewport(), QPoint(0, geometry.topOf(index))),
                    QSize(m_column.width(), geometry.heightOf(index)));
    const QWidget* row = m_column.rowAt(index);
    const int shift = FocusInView::shiftToShow(area, row ? row : &m_column, box);
    if (shift == 0)
        return;
    const QScopedValueRollback moving(m_movingView, true);
    bar->setValue(std::clamp(bar->value() + shift, bar->minimum(), bar->maximum()));
}

void KeptRow::letGo() {
    m_kept = {};
    m_followed = nullptr;
}

void KeptRow::watch(QScrollBar* bar) {
    m_lastValue = bar ? bar->value() : 0;
}

void KeptRow::scrolled(int value) {
    // Moved by someone else (the user, another list, a control taking focus), not by a range
    // grown short: neither a kept row nor a followed one holds the view any longer. The focus
    // shown in view inside the followed row is the row's own move: it is followed on.
    const bool clamped = value == m_column.m_bar->maximum() && m_lastValue > value;
    const QWidget* shown = FocusInView::showing();
    const bool showingFollowed =
        shown && m_followed && (shown == m_followed || m_followed->isAncestorOf(shown));
    if (showingFollowed)
        m_kept = {};
    else if (!m_movingView && !clamped)
        letGo();
    m_lastValue = value;
}

void KeptRow::focusChanged(QWidget* old, QWidget* now) {
    // A followed row is followed until the focus leaves it.
    const auto inFollowed = [this](const QWidget* w) {
        return w && (w == m_followed || m_followed->isAncestorOf(w));
    };
    if (m_followed && inFollowed(old) && !inFollowed(now))
        m_followed = nullptr;
}

} // namespace vorimo
