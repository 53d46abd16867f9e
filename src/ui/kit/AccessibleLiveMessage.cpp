#include "ui/kit/AccessibleLiveMessage.h"

#include "ui/kit/LiveMessage.h"

namespace vorimo {

AccessibleLiveMessage::AccessibleLiveMessage(LiveMessage* message)
    : QAccessibleWidget(message, QAccessible::Notification) {}

QAccessible::Role AccessibleLiveMessage::role() const {
    return static_cast<const LiveMessage*>(widget())->tone() == LiveMessage::Tone::Error
               ? QAccessible::AlertMessage
               : QAccessible::Notification;
}

} // namespace vorimo
