#include "ui/layout/RowReader.h"

#include "ui/layout/LazyColumn.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace vorimo {

RowReader::RowReader(LazyColumn& column)
    : m_column(column) {}

int RowReader::rowToEnter(Qt::FocusReason reason) const {
    const int count = m_column.count();
    int row = m_readRow >= 0 && m_readRow < count && m_column.rowInView(m_readRow) ? m_readRow : -1;
    if (row < 0) {
        row = std::max(0, m_column.firstVisibleRow());
        if (reason == Qt::BacktabFocusReason) {
            while (row + 1 < count && m_column.rowInView(row + 1))
                ++row;
        }
    }
    return row;
}

int RowReader::rowForKey(int from, int key) const {
    const RowGeometry& geometry = m_column.m_geometry;
    const int last = m_column.count() - 1;
    const int page = std::max(1, m_column.viewRect().height());
    switch (key) {
    case Qt::Key_Up:
        return from > 0 ? from - 1 : -1;
    case Qt::Key_Down:
        return from < last ? from + 1 : -1;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    case Qt::Key_PageUp:
        return from > 0 ? geometry.rowAtY(std::max(0, geometry.topOf(from) - page)) : -1;
    case Qt::Key_PageDown: {
        if (from >= last)
            return -1;
        const int to = geometry.rowAtY(std::min(geometry.totalHeight() - 1, geometry.topOf(from) + page));
        return std::max(from + 1, to);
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
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
                       key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!moves)
        return false;
    event->accept();
    const int to = rowForKey(from, key);
    // A keyboard move: the row shows the focus layer as a Tab to it would.
    if (to >= 0)
        m_column.focusRow(to, {}, Qt::TabFocusReason);
    return true;
}

} // namespace vorimo
