/*
 * Places a single item inside the margins, centred and no wider than the limit. heightForWidth()
 * and setGeometry() both take the width from innerWidth(), so the height asked for fits the width
 * given later. The layout owns its item until takeAt() hands it over.
 */
#include "ui/layout/CenteredLayout.h"

#include <algorithm>

namespace vorimo {

CenteredLayout::CenteredLayout(int maxWidth, QWidget* parent)
    : QLayout(parent)
    , m_maxWidth(maxWidth) {
    setContentsMargins(0, 0, 0, 0);
}

CenteredLayout::~CenteredLayout() {
    delete m_item;
}

void CenteredLayout::setMaxWidth(int maxWidth) {
    m_maxWidth = maxWidth;
    // Marks the layout as out of date, so that it is run again with the new limit.
    invalidate();
}

void CenteredLayout::addItem(QLayoutItem* item) {
    // A second item replaces the first; deleting a widget's layout item does not delete the
    // widget.
    delete m_item;
    m_item = item;
}

QLayoutItem* CenteredLayout::itemAt(int index) const {
    return index == 0 ? m_item : nullptr;
}

QLayoutItem* CenteredLayout::takeAt(int index) {
    if (index != 0 || !m_item)
        return nullptr;
    // The caller now owns the item, and the cleared pointer keeps the destructor from deleting it
    // again.
    return std::exchange(m_item, nullptr);
}

int CenteredLayout::innerWidth(int width) const {
    const QMargins m = contentsMargins();
    // With a limit of 600 and no margins, 1000 gives 600 and 400 gives 400; margins wider than the
    // space give 0, not a negative width.
    return std::min(m_maxWidth, std::max(0, width - m.left() - m.right()));
}

QSize CenteredLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const QSize inner = m_item ? m_item->sizeHint() : QSize();
    return QSize(std::min(inner.width(), m_maxWidth), inner.height()).grownBy(m);
}

QSize CenteredLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    const QSize inner = m_item ? m_item->minimumSize() : QSize();
    return QSize(std::min(inner.width(), m_maxWidth), inner.height()).grownBy(m);
}

Qt::Orientations CenteredLayout::expandingDirections() const {
    // Horizontal is added even for an item that does not expand, since the layout wants the spare
    // width to centre in.
    return m_item ? m_item->expandingDirections() | Qt::Horizontal : Qt::Horizontal;
}

bool CenteredLayout::hasHeightForWidth() const {
    return m_item && m_item->hasHeightForWidth();
}

int CenteredLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return m_item->heightForWidth(innerWidth(width)) + m.top() + m.bottom();
}

void CenteredLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (!m_item)
        return;
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int w = innerWidth(rect.width());
    // Half the leftover goes to the left: an area of 1000 with a width of 600 starts the item at
    // 200.
    m_item->setGeometry(QRect(area.x() + (area.width() - w) / 2, area.y(), w, area.height()));
}

} // namespace vorimo
