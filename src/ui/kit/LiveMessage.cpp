#include "ui/kit/LiveMessage.h"

#include "ui/kit/KitAccessibility.h"

#include <QAccessible>

namespace vorimo {

LiveMessage::LiveMessage(Tone tone, QWidget* parent)
    : QWidget(parent)
    , m_tone(tone) {
    KitAccessibility::install();
}

void LiveMessage::announce(const QString& message) {
    setAccessibleName(message.simplified());
    if (!isVisible() || message.isEmpty())
        return;
    // Qt's own alert event reaches no bridge on Linux; the name change on an alert or
    // notification node is what AT-SPI clients and UI Automation announce.
    KitAccessibility::nameChanged(this);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace vorimo
