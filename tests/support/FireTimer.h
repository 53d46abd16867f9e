#pragma once

#include <QMetaObject>
#include <QTimer>

namespace vorimo::test {

// A test checks what waits on a timer (isActive(), interval()) and then ends the wait by hand,
// instead of sleeping through the delay and hoping a loaded machine kept up.

// Holds a running timer: stopped at once, before any event can run, so it fires only when the
// test fires it. Call it right after the step that started the timer. False when it was not
// running (never started, or already fired).
inline bool holdTimer(QTimer* timer) {
    if (!timer || !timer->isActive())
        return false;
    timer->stop();
    return true;
}

// Fires a held or running timer now, as if its time had come; stopped first, so it fires once.
inline bool fireTimer(QTimer* timer) {
    if (!timer)
        return false;
    timer->stop();
    // timeout() carries a private tag; through the meta-object it is emitted like any signal.
    return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

} // namespace vorimo::test
