/*
 * Renames the widget on each call, but queues the announcement only while it is visible and the
 * message is not empty.
 */
#include "ui/kit/LiveMessage.h"

#include "ui/kit/AnnouncementQueue.h"
#include "ui/kit/KitAccessibility.h"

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
    AnnouncementQueue::instance().add(this);
}

} // namespace vorimo
