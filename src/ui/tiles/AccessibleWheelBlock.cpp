/*
 * Answers accessibility queries about one block by looking it up on the wheel at each call, so the
 * answers follow the wheel's current blocks. It keeps a guarded pointer and an index; once the
 * wheel is deleted or its list gets shorter, the queries give empty or invalid answers.
 */
#include "ui/tiles/AccessibleWheelBlock.h"

#include "ui/tiles/RotationWheel.h"

#include <QWindow>

namespace vorimo {

AccessibleWheelBlock::AccessibleWheelBlock(RotationWheel* wheel, int index)
    : m_wheel(wheel)
    , m_index(index) {}

bool AccessibleWheelBlock::isValid() const {
    // The pointer is tested before blocks() is read. With 3 blocks, indexes 0 to 2 pass and 3
    // fails.
    return m_wheel && m_index >= 0 && m_index < m_wheel->blocks().size();
}

QWindow* AccessibleWheelBlock::window() const {
    return m_wheel && m_wheel->window() ? m_wheel->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleWheelBlock::parent() const {
    return m_wheel ? QAccessible::queryAccessibleInterface(m_wheel.data()) : nullptr;
}

QString AccessibleWheelBlock::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    return RotationWheel::tooltip(m_wheel->blocks()[m_index].member());
}

QRect AccessibleWheelBlock::rect() const {
    if (!isValid())
        return {};
    const QRect ring = m_wheel->blocks()[m_index].ringRect();
    // Only the corner needs mapping to the screen; the size carries over unchanged.
    return QRect(m_wheel->mapToGlobal(ring.topLeft()), ring.size());
}

QAccessible::Role AccessibleWheelBlock::role() const {
    // A plain part of the wheel, as the wheel is: it offers nothing to press.
    return QAccessible::Client;
}

QAccessible::State AccessibleWheelBlock::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.invisible = !m_wheel->isVisible();
    return s;
}

} // namespace vorimo
