#include "ui/frame/AccessibleModalHost.h"

#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"

namespace vorimo {

AccessibleModalHost::AccessibleModalHost(ModalHost* host)
    : QAccessibleWidget(host, QAccessible::Pane) {}

QAccessibleInterface* AccessibleModalHost::top() const {
    Overlay* overlay = static_cast<const ModalHost*>(widget())->top();
    return overlay ? QAccessible::queryAccessibleInterface(overlay) : nullptr;
}

int AccessibleModalHost::childCount() const {
    return top() ? 1 : 0;
}

QAccessibleInterface* AccessibleModalHost::child(int index) const {
    return index == 0 ? top() : nullptr;
}

int AccessibleModalHost::indexOfChild(const QAccessibleInterface* child) const {
    return child && child == top() ? 0 : -1;
}

QAccessibleInterface* AccessibleModalHost::childAt(int x, int y) const {
    QAccessibleInterface* face = top();
    return face && face->rect().contains(x, y) ? face : nullptr;
}

} // namespace vorimo
