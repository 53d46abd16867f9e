/*
 * Turns Qt's accessibility events into records that a test can query afterwards. Constructing the
 * log publishes it through a file-wide pointer before the static handler is hooked in, so the
 * first event already has a list to land in. The queries scan that list in arrival order and leave
 * it unchanged.
 */
#include "support/ui/AccessibleEventLog.h"

#include "support/ui/ScreenReaderListening.h"
#include "ui/kit/KitAccessibility.h"

#include <QtGlobal>

namespace vorimo::test {
namespace {

// Qt's update handler is a plain function without a context argument, so record() finds its log
// here.
AccessibleEventLog* g_log = nullptr;

} // namespace

AccessibleEventLog::AccessibleEventLog() {
    g_log = this;
    // Qt hands events on only while a screen reader listens.
    if (!setScreenReaderListening(true))
        qFatal("AccessibleEventLog: Qt's accessibility cannot be turned on");
    QAccessible::installUpdateHandler(&AccessibleEventLog::record);
    // The kit's screen goes back on top and hands this log what passes it.
    KitAccessibility::install();
}

AccessibleEventLog::~AccessibleEventLog() {
    setScreenReaderListening(false);
    g_log = nullptr;
}

void AccessibleEventLog::record(QAccessibleEvent* event) {
    // The destructor leaves the handler installed, so an event may still arrive once the log is
    // gone.
    if (!g_log)
        return;
    AccessibleEventRecord entry;
    entry.type = event->type();
    entry.object = event->object();
    // Read now, since the node may be renamed or destroyed later; without an interface the entry
    // keeps NoRole and an empty name.
    if (QAccessibleInterface* face = event->accessibleInterface()) {
        entry.role = face->role();
        entry.name = face->text(QAccessible::Name);
    }
    switch (event->type()) {
    case QAccessible::TextInserted:
        entry.text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        entry.text = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        break;
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        // Replacing "12" with "15" gives "12|15"; an empty removed part still leaves the bar, as
        // in "|15".
        entry.text = update->textRemoved() + QLatin1Char('|') + update->textInserted();
        break;
    }
    case QAccessible::StateChanged:
        entry.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        break;
    default:
        break;
    }
    g_log->m_events.append(entry);
}

QList<AccessibleEventRecord> AccessibleEventLog::ofType(QAccessible::Event type) const {
    QList<AccessibleEventRecord> out;
    for (const AccessibleEventRecord& e : m_events) {
        if (e.type == type)
            out.append(e);
    }
    return out;
}

bool AccessibleEventLog::has(QAccessible::Event type, QAccessible::Role role, const QString& name) const {
    for (const AccessibleEventRecord& e : m_events) {
        if (e.type == type && e.role == role && e.name == name)
            return true;
    }
    return false;
}

// Repeats stay in, and an event's text precedes its node's name.
QStringList AccessibleEventLog::everything() const {
    QStringList out;
    for (const AccessibleEventRecord& e : m_events) {
        if (!e.text.isEmpty())
            out << e.text;
        if (!e.name.isEmpty())
            out << e.name;
    }
    return out;
}

} // namespace vorimo::test
