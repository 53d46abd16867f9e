#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QList>

namespace vorimo {

// Holds a live message's announcement until the program's accessibility events have gone quiet
// (a save's reload rebuilds what is on screen just after its toast shows). A screen reader that
// falls behind a burst of events drops the waiting ones, an announcement with them; told last,
// after the burst, it is heard. Waits at most a few seconds under a steady stream.
class AnnouncementQueue final : public QObject {
    Q_OBJECT

public:
    static AnnouncementQueue& instance();

    // Announces `message` (shown and named) once the events are quiet; again if it is asked
    // again meanwhile, once.
    void add(QWidget* message);
    // Told of each event that passes the kit's screen: an event a screen reader is sent
    // (AT-SPI's bridge drops moves and the like) restarts the quiet time while announcements wait.
    static void noteEvent(QAccessible::Event type);
    // Whether `object` is a message waiting to be announced.
    bool isWaiting(const QObject* object) const;
    // Whether the queue is sending its announcements now.
    static bool isFlushing() { return s_flushing; }

signals:
    // `message` was announced now (a toast keeps showing a while after it).
    void announced(QWidget* message);

private:
    AnnouncementQueue();
    void flush();

    static constexpr int kQuietMs = 400;
    static constexpr int kLongestWaitMs = 3000;
    static bool s_waiting;
    static bool s_flushing;

    QList<QPointer<QWidget>> m_pending;
    QTimer m_quiet;
    QTimer m_longest;
};

} // namespace vorimo
