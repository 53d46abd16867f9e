#pragma once

#include <QObject>

namespace vorimo::test {

// Holds an awaiting coroutine back until the test opens it: `co_await qCoro(gate, &Gate::opened)`.
// A plain signal of our own, because a QTimer's timeout carries a private tag argument that the
// awaiter would bind to a null reference when the signal comes through the event queue.
class Gate final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Lets the waiting coroutines go on at the next turn of the event loop.
    void open() { QMetaObject::invokeMethod(this, &Gate::opened, Qt::QueuedConnection); }

signals:
    void opened();
};

} // namespace vorimo::test
