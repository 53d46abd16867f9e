#pragma once

#include <QAccessibleInterface>

namespace vorimo {

// An accessible item that a widget paints rather than holds (a day of a calendar, a choice of a
// drop-down, a member on the wheel): no object of its own (the painting widget's belongs to that
// widget's interface), no children, and text that only the painting widget changes.
class AccessibleLeaf : public QAccessibleInterface {
public:
    QObject* object() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void setText(QAccessible::Text t, const QString& text) override;
};

} // namespace vorimo
