#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class AppFrame;

// The program's window: a frame named by its title. While a sheet or dialog is open, or a layer
// that covers the pages (the tour) shows, the page area is left out of its children, so a screen reader
// cannot wander below the overlay. A pop-up menu of widget items opened from it is its last child
// while it shows (KitAccessibility::markWidgetMenu).
class AccessibleAppFrame final : public QAccessibleWidget {
public:
    explicit AccessibleAppFrame(AppFrame* frame);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QList<QWidget*> reachable() const;
};

} // namespace vorimo
