#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace vorimo {

// Ends a view's busy state on every way out of the task that set it: its end, an early return,
// and an exception. A programming error (std::logic_error) goes on to the reporter, but the
// controls it went through must not stay dead for the life of the view. Declared right after the
// busy state is set; `end` runs once, and only while `owner` still exists.
class BusyGuard final {
public:
    BusyGuard(QObject* owner, std::function<void()> end)
        : m_owner(owner)
        , m_end(std::move(end)) {}
    ~BusyGuard() { release(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // Ends the busy state now, where the view must be idle again before the task goes on.
    void release() {
        const std::function<void()> end = std::exchange(m_end, {});
        if (end && m_owner)
            end();
    }

private:
    QPointer<QObject> m_owner;
    std::function<void()> m_end;
};

} // namespace vorimo
