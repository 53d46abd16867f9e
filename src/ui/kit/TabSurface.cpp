/*
 * Keeps a tab's selected flag and, only when it really changes, repaints and then tells
 * accessibility.
 */
#include "ui/kit/TabSurface.h"

#include "ui/kit/KitAccessibility.h"

namespace vorimo {

TabSurface::TabSurface(QWidget* parent)
    : TapSurface(parent) {}

void TabSurface::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    // Stored first, so both calls below meet the new state.
    m_selected = selected;
    showSelected(selected);
    KitAccessibility::selectionChanged(this);
}

void TabSurface::showSelected(bool) {
    update();
}

} // namespace vorimo
