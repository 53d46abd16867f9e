#include "ui/frame/AccessibleModalHost.h"

#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"

namespace vorimo {

AccessibleModalHost::AccessibleModalHost(ModalHost* host)
    : QAccessibleWidget(host, QAccessible::Pane) {}

QAccessibleInterface* AccessibleModalHost::top() const {
    // The bottom overlay: each one above stands inside the panel below it, whose content is out
    // of reach while it does (AccessibleOverlay).
    const QList<Overlay*> open = static_cast<const ModalHost*>(widget())->overlays();
    return open.isEmpty() ? nullptr : QAccessible::queryAccessibleInterface(open.first());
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
