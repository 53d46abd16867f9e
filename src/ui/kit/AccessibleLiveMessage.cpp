/*
 * Gives a live message the notification role and fills in a description from its tone; one set on
 * the widget comes first, and other texts are Qt's.
 */
#include "ui/kit/AccessibleLiveMessage.h"

#include "ui/kit/LiveMessage.h"

namespace vorimo {

AccessibleLiveMessage::AccessibleLiveMessage(LiveMessage* message)
    : QAccessibleWidget(message, QAccessible::Notification) {}

QString AccessibleLiveMessage::text(QAccessible::Text t) const {
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
        return static_cast<const LiveMessage*>(widget())->tone() == LiveMessage::Tone::Error
                   ? LiveMessage::tr("Error")
                   : QString();
    return QAccessibleWidget::text(t);
}

} // namespace vorimo
