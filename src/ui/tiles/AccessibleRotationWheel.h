#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace vorimo {

class AccessibleWheelBlock;
class RotationWheel;

// The rotation wheel as a screen reader finds it: named "Merry-go-round wheel", its description
// listing every member, and one item per member painted on it, named as the member's tooltip
// ("Jane: 2 turns - owed this cycle") and placed over the member's ring; the middle's texts (the
// cycle, how many are still to receive) follow the members.
class AccessibleRotationWheel final : public QAccessibleWidget {
public:
    explicit AccessibleRotationWheel(RotationWheel* wheel);
    ~AccessibleRotationWheel() override;

    // Installs the factory that gives every RotationWheel this interface, once; the wheel calls
    // it before anything of it is asked of screen readers.
    static void install();

    RotationWheel* wheel() const;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    int memberCount() const;

    mutable QList<AccessibleWheelBlock*> m_blocks;
};

} // namespace vorimo
