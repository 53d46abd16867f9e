/*
 * Gives the fixed answers of a node with no object and no children, so that a subclass supplies
 * only what sets it apart, such as role, state and place.
 */
#include "ui/kit/AccessibleLeaf.h"

namespace vorimo {

QObject* AccessibleLeaf::object() const {
    return nullptr;
}

QAccessibleInterface* AccessibleLeaf::focusChild() const {
    return nullptr;
}

QAccessibleInterface* AccessibleLeaf::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* AccessibleLeaf::child(int) const {
    return nullptr;
}

int AccessibleLeaf::childCount() const {
    return 0;
}

int AccessibleLeaf::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

void AccessibleLeaf::setText(QAccessible::Text, const QString&) {}

} // namespace vorimo
