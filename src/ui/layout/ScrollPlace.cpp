#include "ui/layout/ScrollPlace.h"

#include "ui/layout/LazyColumn.h"

#include <QAbstractScrollArea>
#include <QQueue>
#include <QScrollBar>

#include <memory>

namespace vorimo {
namespace {

// Sets the area's vertical place once its range has room for it; content laid out later (rows
// arriving with their layout) still lands there.
void scrollPlaceOffset(QAbstractScrollArea* area, int value) {
    if (!area || value <= 0)
        return;
    QScrollBar* bar = area->verticalScrollBar();
    if (bar->maximum() >= value) {
        bar->setValue(value);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar, value, connection](int, int max) {
            bar->setValue(std::min(value, max));
            if (max >= value)
                QObject::disconnect(*connection);
        });
    // A user's own scroll ends the wait.
    QObject::connect(bar, &QScrollBar::sliderPressed, bar,
                     [connection] { QObject::disconnect(*connection); });
}

} // namespace

QAbstractScrollArea* ScrollPlace::outermostIn(QWidget* root) {
    QQueue<QWidget*> queue;
    if (root)
        queue.enqueue(root);
    while (!queue.isEmpty()) {
        QWidget* w = queue.dequeue();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area;
        for (QObject* child : w->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child))
                queue.enqueue(widget);
        }
    }
    return nullptr;
}

ScrollPlace ScrollPlace::of(QAbstractScrollArea* area) {
    ScrollPlace place;
    if (!area)
        return place;
    place.m_offset = area->verticalScrollBar()->value();
    for (const LazyColumn* list : area->findChildren<LazyColumn*>()) {
        if (!list->isVisible())
            continue;
        const LazyColumn::RowPlace row = list->placeInView();
        if (row.index < 0)
            continue;
        const QString key = list->keyOf(row.index);
        if (!key.isEmpty()) {
            place.m_rowKey = key;
            place.m_rowOffset = row.offset;
            break;
        }
    }
    return place;
}

void ScrollPlace::restore(QAbstractScrollArea* area) const {
    if (!area)
        return;
    // Rows of other heights above the row move it by as many pixels as they differ: the list
    // holding it opens at it.
    if (!m_rowKey.isEmpty()) {
        for (LazyColumn* list : area->findChildren<LazyColumn*>()) {
            const int index = list->indexOfKey(m_rowKey);
            if (index >= 0) {
                list->keepRowAt(index, m_rowOffset);
                return;
            }
        }
    }
    scrollPlaceOffset(area, m_offset);
}

} // namespace vorimo
