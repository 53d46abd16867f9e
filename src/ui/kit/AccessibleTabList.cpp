/*
 * Limits a tab row's accessible children to its direct TabSurface children that are not hidden.
 * tabs() gathers them afresh at each call, and count, lookup, index and hit test all use it, so
 * their indices agree and shift when a tab is hidden.
 */
#include "ui/kit/AccessibleTabList.h"

#include "ui/kit/TabSurface.h"

namespace vorimo {

AccessibleTabList::AccessibleTabList(QWidget* row)
    : QAccessibleWidget(row, QAccessible::PageTabList) {}

QList<QWidget*> AccessibleTabList::tabs() const {
    QList<QWidget*> out;
    for (QObject* object : widget()->children()) {
        auto* tab = qobject_cast<TabSurface*>(object);
        // isHidden() stays false for a shown tab whose page gets hidden, where isVisible() would
        // drop it.
        if (tab && !tab->isHidden())
            out.append(tab);
    }
    return out;
}

int AccessibleTabList::childCount() const {
    return static_cast<int>(tabs().size());
}

QAccessibleInterface* AccessibleTabList::child(int index) const {
    const QList<QWidget*> all = tabs();
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
}

int AccessibleTabList::indexOfChild(const QAccessibleInterface* child) const {
    // An interface without a widget casts to null, which is not in the list and gives -1.
    return child ? static_cast<int>(tabs().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}

QAccessibleInterface* AccessibleTabList::childAt(int x, int y) const {
    for (QWidget* tab : tabs()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tab);
        if (face && face->rect().contains(x, y))
            return face;
    }
    return nullptr;
}

} // namespace vorimo
