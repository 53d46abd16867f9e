/*
 * Records an overlay's outcome and wakes the coroutine waiting for it. The awaiter stores its
 * handle here on suspending, finish() sets the value before calling wake(), and the handle is
 * emptied before it is resumed, so it is resumed once.
 */
#include "ui/frame/OverlayResult.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace vorimo {

bool OverlayResult::finish(std::optional<std::any> value) {
    if (m_finished)
        return false;
    m_finished = true;
    m_value = std::move(value);
    if (m_waiter)
        wake();
    return true;
}

void OverlayResult::wake() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // Without an application there is no event loop to queue on, so the waiter runs inside
        // finish().
        std::exchange(m_waiter, {}).resume();
        return;
    }
    // The handle is taken when the call runs: a waiter destroyed meanwhile has cleared it.
    QMetaObject::invokeMethod(
        app,
        [self = shared_from_this()] {
            if (std::coroutine_handle<> waiter = std::exchange(self->m_waiter, {}))
                waiter.resume();
        },
        Qt::QueuedConnection);
}

OverlayResult::Awaiter::~Awaiter() {
    if (m_waiter && m_result->m_waiter == m_waiter)
        m_result->m_waiter = {};
}

void OverlayResult::Awaiter::await_suspend(std::coroutine_handle<> waiter) noexcept {
    m_waiter = waiter;
    m_result->m_waiter = waiter;
}

} // namespace vorimo
