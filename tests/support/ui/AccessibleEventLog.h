#pragma once

// What screen readers hear: every accessibility event that passes the kit's event screen (what
// a platform bridge would be handed), recorded with the node it is about as it was then.

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>

namespace vorimo::test {

struct AccessibleEventRecord {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QPointer<QObject> object;
    // The node the event is about (a child of the object's node when the event names one).
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    // The text of a text event: inserted, removed, or both joined by "|" for an update.
    QString text;
    QAccessible::State changed;
};

class AccessibleEventLog final {
public:
    AccessibleEventLog();
    ~AccessibleEventLog();
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    const QList<AccessibleEventRecord>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    // The events of `type`, oldest first.
    QList<AccessibleEventRecord> ofType(QAccessible::Event type) const;
    // True when an event of `type` is about a node named `name` with role `role`.
    bool has(QAccessible::Event type, QAccessible::Role role, const QString& name) const;
    // Every text an event carried (text events' texts and the names of the nodes), for checks
    // that something never went out.
    QStringList everything() const;

private:
    static void record(QAccessibleEvent* event);

    QList<AccessibleEventRecord> m_events;
};

} // namespace vorimo::test
