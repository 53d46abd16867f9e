/*
 * Holds messages in a list watched by two single-shot timers. add() starts both, noteEvent()
 * restarts the quiet one alone, and whichever runs out first calls flush(). That empties the list,
 * sends the accessibility events, and then emits announced(). The static flags let noteEvent()
 * turn away events without touching the instance.
 */
#include "ui/kit/AnnouncementQueue.h"

#include <QAccessible>

#include <utility>

namespace vorimo {

bool AnnouncementQueue::s_waiting = false;
bool AnnouncementQueue::s_flushing = false;

AnnouncementQueue& AnnouncementQueue::instance() {
    // Never deleted, so no timer is destroyed during static teardown, when the application object
    // may be gone.
    static auto* queue = new AnnouncementQueue;
    return *queue;
}

AnnouncementQueue::AnnouncementQueue() {
    m_quiet.setSingleShot(true);
    m_longest.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &AnnouncementQueue::flush);
    connect(&m_longest, &QTimer::timeout, this, &AnnouncementQueue::flush);
}

void AnnouncementQueue::add(QWidget* message) {
    if (!message)
        return;
    // A message already waiting keeps its place in the list, but asking again still restarts the
    // quiet time.
    if (!isWaiting(message))
        m_pending.append(message);
    s_waiting = true;
    m_quiet.start(kQuietMs);
    // Left running if active, so the limit counts from the first waiting message. With an event
    // every 300 ms the 400 ms quiet timer never runs out, and this one flushes at 3000 ms.
    if (!m_longest.isActive())
        m_longest.start(kLongestWaitMs);
}

void AnnouncementQueue::noteEvent(QAccessible::Event type) {
    if (!s_waiting)
        return;
    switch (type) {
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectDestroyed:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::Focus:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::StateChanged:
    case QAccessible::Selection:
    case QAccessible::SelectionAdd:
    case QAccessible::SelectionRemove:
    case QAccessible::SelectionWithin:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TableModelChanged:
        break;
    default:
        // A move or resize (every frame of an animation) reaches no reader.
        return;
    }
    // The queue's own events are not activity, even if a message added during the flush has set
    // s_waiting again.
    if (!s_flushing)
        instance().m_quiet.start(kQuietMs);
}

bool AnnouncementQueue::isWaiting(const QObject* object) const {
    for (const QPointer<QWidget>& pending : m_pending) {
        if (pending == object)
            return true;
    }
    return false;
}

void AnnouncementQueue::flush() {
    m_quiet.stop();
    m_longest.stop();
    // Taken out before anything is sent, so a message added meanwhile goes into a fresh list and
    // waits for its own flush.
    const QList<QPointer<QWidget>> pending = std::exchange(m_pending, {});
    s_waiting = false;
    s_flushing = true;
    for (const QPointer<QWidget>& message : pending) {
        if (!message || !message->isVisible() || message->accessibleName().isEmpty())
            continue;
        // AT-SPI readers speak a notification when it turns showing; the name change and the
        // alert are what UI Automation clients announce.
        QAccessibleEvent shown(message, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        QAccessibleEvent named(message, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleEvent alert(message, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    s_flushing = false;
    // Pointers are tested again because a slot may hide or delete a later message.
    for (const QPointer<QWidget>& message : pending) {
        if (message && message->isVisible())
            emit announced(message);
    }
}

} // namespace vorimo
