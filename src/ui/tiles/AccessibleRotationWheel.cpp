/*
 * Presents the painted wheel to screen readers as a widget with one child per member, followed by
 * its real child widgets. The factory creates the interface when Qt asks for one, and child()
 * makes the member items on demand. Child indexes therefore have two ranges, which child() and
 * indexOfChild() must split at the same place, memberCount().
 */
#include "ui/tiles/AccessibleRotationWheel.h"

#include "ui/tiles/AccessibleWheelBlock.h"
#include "ui/tiles/RotationWheel.h"

#include <QAccessible>

#include <utility>

namespace vorimo {
namespace {

// The wheel paints its members: one item each, as for a calendar's days.
QAccessibleInterface* wheelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("vorimo::RotationWheel")) {
        if (auto* wheel = qobject_cast<RotationWheel*>(object))
            return new AccessibleRotationWheel(wheel);
    }
    // Null tells Qt that this factory does not handle the class, so it goes on looking elsewhere.
    return nullptr;
}

} // namespace

void AccessibleRotationWheel::install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&wheelInterface);
    }
}

AccessibleRotationWheel::AccessibleRotationWheel(RotationWheel* wheel)
    : QAccessibleWidget(wheel, QAccessible::Client) {}

AccessibleRotationWheel::~AccessibleRotationWheel() {
    // The items were registered with Qt's accessibility cache, so they are removed through it by
    // id rather than with a plain delete.
    for (AccessibleWheelBlock* block : std::as_const(m_blocks))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(block));
}

RotationWheel* AccessibleRotationWheel::wheel() const {
    return static_cast<RotationWheel*>(widget());
}

int AccessibleRotationWheel::memberCount() const {
    return static_cast<int>(wheel()->blocks().size());
}

int AccessibleRotationWheel::childCount() const {
    return memberCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* AccessibleRotationWheel::child(int index) const {
    const int members = memberCount();
    if (index < 0)
        return nullptr;
    // With 5 members, index 4 is the last member and index 5 is child 0 of the base class.
    if (index >= members)
        return QAccessibleWidget::child(index - members);
    // Made once and kept: a screen reader holds on to their ids.
    while (m_blocks.size() <= index) {
        // Asking for index 3 first creates items 0 to 3, so an item's place in the list equals its
        // member index.
        auto* block = new AccessibleWheelBlock(wheel(), static_cast<int>(m_blocks.size()));
        QAccessible::registerAccessibleInterface(block);
        m_blocks.append(block);
    }
    return m_blocks.at(index);
}

int AccessibleRotationWheel::indexOfChild(const QAccessibleInterface* child) const {
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks.at(i) == child)
            return static_cast<int>(i);
    }
    const int own = QAccessibleWidget::indexOfChild(child);
    // The reverse shift of child(): with 5 members, base index 1 becomes 6, while -1 has to stay
    // -1.
    return own < 0 ? -1 : memberCount() + own;
}

QAccessibleInterface* AccessibleRotationWheel::childAt(int x, int y) const {
    // The point arrives in screen coordinates; blockAt() gets it in the wheel's own, while rect()
    // below is compared on the screen.
    const int index = wheel()->blockAt(wheel()->mapFromGlobal(QPoint(x, y)));
    if (index >= 0)
        return child(index);
    // Off the rings: the middle's texts, or none.
    for (int i = memberCount(); i < childCount(); ++i) {
        QAccessibleInterface* other = child(i);
        if (other && other->isValid() && other->rect().contains(x, y))
            return other;
    }
    return nullptr;
}

} // namespace vorimo
