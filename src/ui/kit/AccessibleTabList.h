#pragma once

#include <QAccessibleWidget>

namespace vorimo {

// A row of page tabs (KitAccessibility::markTabList): a page-tab list whose children are its tabs
// alone, in order, so that a screen reader says "2 of 4" (a painted indicator beside them is no
// node).
class AccessibleTabList final : public QAccessibleWidget {
public:
    explicit AccessibleTabList(QWidget* row);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QList<QWidget*> tabs() const;
};

} // namespace vorimo
