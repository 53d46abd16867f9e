#pragma once

#include "ui/kit/AccessibleLeaf.h"

#include <QAccessibleInterface>
#include <QPointer>

namespace vorimo {

class RotationWheel;

// One member's block on a rotation wheel, which paints it: named as the block's tooltip, its
// rectangle the member's ring on the screen. It holds the member's place on the wheel.
class AccessibleWheelBlock final : public AccessibleLeaf {
public:
    AccessibleWheelBlock(RotationWheel* wheel, int index);

    int index() const { return m_index; }

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<RotationWheel> m_wheel;
    int m_index;
};

} // namespace vorimo
