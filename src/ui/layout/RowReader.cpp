#include "ui/layout/RowReader.h"

#include "ui/kit/ReaderNotice.h"
#include "ui/kit/TabStop.h"
#include "ui/layout/LazyColumn.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace vorimo {

QString RowReader::endOfTheList() {
    return QStringLiteral("End of the list");
}

RowReader::RowReader(LazyColumn& column)
    : m_column(column) {}

int RowReader::rowToEnter(Qt::FocusReason reason) const {
    const int count = m_column.count();
    const bool tab = reason == Qt::TabFocusReason;
    const bool backtab = reason == Qt::BacktabFocusReason;
    // Back from where the focus went: the row it left, scrolled to.
    if (m_left.index >= 0 && m_left.index < count &&
        ((tab && !m_left.downward) || (backtab && m_left.downward)))
        return m_left.index;
    if (!tab && !backtab && m_readRow >= 0 && m_readRow < count && m_column.rowInView(m_readRow))
        return m_readRow;
    const int first = m_column.firstVisibleRow();
    if (first < 0)
        return backtab ? count - 1 : 0;
    int row = first;
    if (backtab) {
        while (row + 1 < count && m_column.rowInView(row + 1))
            ++row;
    }
    return row;
}

void RowReader::leaving(int index, bool next) {
    m_left = {index, next};
    m_leaving = true;
}

void RowReader::focusChanged(const QWidget* old, const QWidget* now) {
    const auto inList = [this](const QWidget* w) {
        return w && (w == &m_column || m_column.isAncestorOf(w));
    };
    if (!inList(old) || inList(now))
        return;
    if (!m_leaving)
        m_left = {};
}

int RowReader::rowForKey(int from, int key, QRect view) const {
    const RowGeometry& geometry = m_column.m_geometry;
    const int last = m_column.count() - 1;
    if (view.isEmpty())
        view = m_column.viewRect();
    switch (key) {
    case Qt::Key_Up:
        return from > 0 ? from - 1 : -1;
    case Qt::Key_Down:
        return from < last ? from + 1 : -1;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    case Qt::Key_PageUp: {
        // The view a page up: its first row wholly in it, the list's first past its top.
        if (from <= 0)
            return -1;
        if (view.isEmpty())
            return std::max(0, from - 1);
        const int to = geometry.firstWhollyIn(view.translated(0, -view.height()));
        return to < 0 ? (geometry.topOf(from) <= view.height() ? 0 : from - 1) : std::min(to, from - 1);
    }
    case Qt::Key_PageDown: {
        // The view a page down: its last row wholly in it, the list's last past its foot.
        if (from >= last)
            return -1;
        if (view.isEmpty())
            return from + 1;
        const QRect below = view.translated(0, view.height());
        const int to = geometry.lastWhollyIn(below);
        if (to >= 0)
            return std::max(to, from + 1);
        return below.top() >= geometry.totalHeight() || geometry.rowAtY(below.bottom()) == last ? last
                                                                                                : from + 1;
    }
    default:
        return -1;
    }
}

bool RowReader::keyPressed(QKeyEvent* event) {
    const int from = m_column.rowOf(QApplication::focusWidget());
    if (from < 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event->key();
    const bool pages =
        key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // A list of controls leaves the arrows to them, unless its rows are read.
    const bool readRows = m_column.isReadByRow() || m_column.readsRows();
    const bool arrows = readRows && (key == Qt::Key_Up || key == Qt::Key_Down);
    if (!pages && !arrows)
        return false;
    event->accept();
    const QRect view = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? measurePage(key) : QRect();
    int to = rowForKey(from, key, view);
    if (!readRows)
        to = rowWithControl(from, to, key);
    // A keyboard move: the row shows the focus layer as a Tab to it would.
    if (to >= 0)
        m_column.focusRow(to, m_column.m_readingOf, Qt::TabFocusReason);
    else if (key == Qt::Key_Down || key == Qt::Key_PageDown)
        // The focus stays where it is, and so a reader says nothing: tell it there is no more.
        ReaderNotice::tell(&m_column, endOfTheList());
    return true;
}

QRect RowReader::measurePage(int key) {
    const RowGeometry& geometry = m_column.m_geometry;
    const QRect view = m_column.viewRect();
    const int first = geometry.firstInView(view);
    if (view.isEmpty() || first < 0)
        return view;
    // Rows measured above the view move the rows in it down the column: the view goes with them.
    const int firstTop = geometry.topOf(first);
    if (key == Qt::Key_PageDown) {
        const int reach = view.bottom() + view.height();
        for (int i = geometry.lastInView(view) + 1; i < m_column.count() && geometry.topOf(i) <= reach; ++i)
            m_column.ensureBuilt(i);
        return view;
    }
    for (int i = first - 1; i >= 0 && geometry.topOf(first) - geometry.topOf(i) <= view.height(); --i)
        m_column.ensureBuilt(i);
    return view.translated(0, geometry.topOf(first) - firstTop);
}

int RowReader::rowWithControl(int from, int to, int key) const {
    if (to < 0)
        return -1;
    const auto holdsOne = [this](int i) {
        return m_column.rowMayTakeTab(i) && !TabStop::stopsOf(m_column.ensureBuilt(i)).isEmpty();
    };
    // Back from the row the key aims at towards the row the focus is on, then on past it.
    const bool down = key == Qt::Key_PageDown || key == Qt::Key_End;
    const int back = down ? -1 : 1;
    for (int i = to; i != from && i >= 0 && i < m_column.count(); i += back) {
        if (holdsOne(i))
            return i;
    }
    for (int i = to - back; i >= 0 && i < m_column.count(); i -= back) {
        if (holdsOne(i))
            return i;
    }
    return -1;
}

} // namespace vorimo
