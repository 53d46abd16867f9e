/*
 * Arranges items in rows of two or four equal columns, chosen from the width alone. Measuring and
 * placing share arrange(), so the height promised by heightForWidth() is the height setGeometry()
 * fills. The static helpers turn a width into columns, an exact cell width and whole-pixel edges.
 */
#include "ui/blocks/FigureGridLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorimo {

FigureGridLayout::FigureGridLayout(QWidget* parent)
    : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

FigureGridLayout::~FigureGridLayout() {
    // The layout owns its items; takeAt(0) gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int FigureGridLayout::columnsFor(int width) {
    return width >= kWideFrom ? 4 : 2;
}

qreal FigureGridLayout::cellWidth(int width) {
    const int columns = columnsFor(width);
    // At 720 a cell is (720 - 36) / 4 = 171 wide, at 719 (719 - 12) / 2 = 353.5. A width smaller
    // than the gap gives 0, not a negative cell.
    return std::max<qreal>(0, (width - (columns - 1) * kGap) / qreal(columns));
}

QPair<int, int> FigureGridLayout::cellSpan(int width, int column) {
    const qreal cell = cellWidth(width);
    const qreal left = column * (cell + kGap);
    // Both edges are rounded, not the width, so errors don't add up along the row. At 101 wide,
    // cells of 44.5 become 0 to 45 and 57 to 101, still 12 apart.
    const int l = static_cast<int>(std::lround(left));
    const int r = static_cast<int>(std::lround(left + cell));
    return {l, r - l};
}

void FigureGridLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

int FigureGridLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* FigureGridLayout::itemAt(int index) const {
    // Null past the end, which is how callers walking a QLayout know to stop.
    return m_items.value(index);
}

QLayoutItem* FigureGridLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FigureGridLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FigureGridLayout::sizeHint() const {
    // Two columns of the cells' own width.
    int cell = 0;
    for (const QLayoutItem* item : m_items)
        cell = std::max(cell, item->sizeHint().width());
    const int width = 2 * cell + kGap;
    return {width, heightForWidth(width)};
}

QSize FigureGridLayout::minimumSize() const {
    int cell = 0;
    for (const QLayoutItem* item : m_items)
        cell = std::max(cell, item->minimumSize().width());
    return {2 * cell + kGap, 0};
}

void FigureGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Lays the cells out (or only measures them) and answers the height they take.
int FigureGridLayout::arrange(const QRect& rect, bool apply) const {
    const int width = rect.width();
    const int columns = columnsFor(width);
    int y = rect.y();
    int visible = 0;
    int rowHeight = 0;
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        // Items of hidden widgets count as empty and leave no hole: the later ones move up.
        if (!item->isEmpty())
            shown.append(item);
    }
    for (int start = 0; start < shown.size(); start += columns) {
        rowHeight = 0;
        const int end = std::min<int>(start + columns, static_cast<int>(shown.size()));
        for (int i = start; i < end; ++i) {
            const int cell = cellSpan(width, i - start).second;
            QLayoutItem* item = shown[i];
            // The whole row is measured before any cell is placed, since each cell gets the height
            // of the tallest.
            const int h = item->hasHeightForWidth() ? item->heightForWidth(cell) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        if (apply) {
            for (int i = start; i < end; ++i) {
                const auto [left, cell] = cellSpan(width, i - start);
                shown[i]->setGeometry(QRect(rect.x() + left, y, cell, rowHeight));
            }
        }
        y += rowHeight + kGap;
        ++visible;
    }
    // The last row added a gap that nothing follows: two rows of 80 bring y to 184 from 0, and the
    // height is 172.
    return visible == 0 ? 0 : y - kGap - rect.y();
}

} // namespace vorimo
