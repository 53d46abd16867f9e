/*
 * Keeps one tab index within the count and signals its changes, and finds a controller by climbing
 * from a widget through its parents.
 */
#include "ui/blocks/TabController.h"

#include <QWidget>

#include <algorithm>

namespace vorimo {

TabController::TabController(int count, QObject* parent, int initialIndex)
    : QObject(parent)
    , m_count(std::max(0, count))
    , m_index(m_count == 0 ? 0 : std::clamp(initialIndex, 0, m_count - 1)) {}

void TabController::setCurrentIndex(int index) {
    // Choosing the current tab again emits nothing, so a listener that sets the same index back
    // causes no loop.
    if (index < 0 || index >= m_count || index == m_index)
        return;
    m_index = index;
    emit currentChanged(index);
}

TabController* TabController::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* controller = w->findChild<TabController*>(QString(), Qt::FindDirectChildrenOnly))
            return controller;
    }
    return nullptr;
}

} // namespace vorimo
