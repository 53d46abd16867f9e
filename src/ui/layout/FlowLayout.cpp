/*
 * One pass, arrange, serves both measuring and placing: heightForWidth runs it without moving
 * anything and setGeometry runs it for real, so the height promised and the rows laid out wrap
 * alike. Items that report themselves empty take no room or gap in it. The layout owns its items
 * until takeAt hands one to the caller.
 */
#include "ui/layout/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace vorimo {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_hSpacing(horizontalSpacing)
    , m_vSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    // One row of everything, the way it would lie with room enough.
    const QMargins m = contentsMargins();
    int w = 0;
    int h = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        w += (w > 0 ? m_hSpacing : 0) + s.width();
        h = std::max(h, s.height());
    }
    return QSize(w, h).grownBy(m);
}

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest item.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    bool rowEmpty = true;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is cut to its width, so it fills a row instead of running
        // past the edge.
        const QSize s = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // QRect::right() is x + width - 1, hence the + 1: in a 100 wide area with spacing 8, a
        // second 46 wide item ends at 54 + 46 = 100 and stays, while a 47 wide one wraps.
        if (!rowEmpty && x + s.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_vSpacing;
            rowHeight = 0;
            rowEmpty = true;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_hSpacing;
        rowHeight = std::max(rowHeight, s.height());
        rowEmpty = false;
    }
    const QMargins m = contentsMargins();
    // Since y began below the top margin, that margin is counted here; without items only the
    // margins remain.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace vorimo
