/*
 * Presents the widgets embedded in a menu as its accessible children. The child queries go through
 * itemsOf(), which builds the list from the menu's actions at each call, so count, index and focus
 * follow the menu as it stands and no list can go stale.
 */
#include "ui/kit/AccessibleWidgetMenu.h"

#include <QApplication>
#include <QMenu>
#include <QWidgetAction>

namespace vorimo {

AccessibleWidgetMenu::AccessibleWidgetMenu(QMenu* menu)
    : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

QMenu* AccessibleWidgetMenu::menu() const {
    return static_cast<QMenu*>(widget());
}

QList<QWidget*> AccessibleWidgetMenu::itemsOf(const QMenu* menu) {
    QList<QWidget*> out;
    if (!menu)
        return out;
    for (QAction* action : menu->actions()) {
        auto* item = qobject_cast<QWidgetAction*>(action);
        QWidget* shown = item ? item->defaultWidget() : nullptr;
        // An action without a widget, such as a separator, adds nothing, so positions can differ
        // from those in actions(): widget, separator, widget gives children 0 and 1.
        if (shown && shown->parentWidget() == menu)
            out.append(shown);
    }
    return out;
}

QAccessibleInterface* AccessibleWidgetMenu::parent() const {
    // The window of the control that opened it, which lists it while it shows.
    if (QWidget* owner = menu()->parentWidget())
        return QAccessible::queryAccessibleInterface(owner->window());
    return QAccessibleWidget::parent();
}

int AccessibleWidgetMenu::childCount() const {
    return static_cast<int>(itemsOf(menu()).size());
}

QAccessibleInterface* AccessibleWidgetMenu::child(int index) const {
    const QList<QWidget*> items = itemsOf(menu());
    return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items.at(index))
                                              : nullptr;
}

int AccessibleWidgetMenu::indexOfChild(const QAccessibleInterface* child) const {
    // An interface whose object is no widget casts to null, which the list never holds, so it
    // gives -1 too.
    return child ? static_cast<int>(itemsOf(menu()).indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}

QAccessibleInterface* AccessibleWidgetMenu::childAt(int x, int y) const {
    for (QWidget* item : itemsOf(menu())) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        if (face && face->rect().contains(x, y))
            return face;
    }
    return nullptr;
}

QAccessibleInterface* AccessibleWidgetMenu::focusChild() const {
    QWidget* focus = QApplication::focusWidget();
    // The item itself must hold the focus. Focus on a widget inside an item gives null.
    return focus && itemsOf(menu()).contains(focus) ? QAccessible::queryAccessibleInterface(focus) : nullptr;
}

} // namespace vorimo

namespace vorimo {

QAccessible::State AccessibleWidgetMenu::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = true;
    // While another pop-up, such as a submenu, is the active one, this menu does not claim the
    // focus.
    s.focused = menu()->isVisible() && QApplication::activePopupWidget() == menu() && !focusChild();
    return s;
}

} // namespace vorimo
