#pragma once

#include <QAccessibleWidget>

class QMenu;

namespace vorimo {

// A pop-up menu whose items are widgets of their own (KitAccessibility::markWidgetMenu): Qt reads
// its actions as items and leaves the item widgets, which take the focus, out of its children, and
// leaves the menu, a pop-up, out of the application's; a screen reader drops the focus of such a
// node as defunct. Here the items are the widgets, in menu order, and the menu stands in the
// window it was opened from (the window's interface lists it as its last child while it shows).
class AccessibleWidgetMenu final : public QAccessibleWidget {
public:
    explicit AccessibleWidgetMenu(QMenu* menu);

    // The widget of each action of `menu` that has one, in menu order.
    static QList<QWidget*> itemsOf(const QMenu* menu);

    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    // Focused while it shows and none of its items holds the focus: it is where the reader is.
    QAccessible::State state() const override;

private:
    QMenu* menu() const;
};

} // namespace vorimo
