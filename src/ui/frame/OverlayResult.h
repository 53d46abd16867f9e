#pragma once

#include <any>
#include <coroutine>
#include <memory>
#include <optional>

namespace vorimo {

// The outcome of one sheet or dialog: the value it closed with, or none when it was dismissed.
// It is finished exactly once (later calls are ignored) and wakes its one awaiter on a later
// event-loop turn, never inside the close that finished it, so the awaiter never runs inside a
// key handler or a destructor.
class OverlayResult final : public std::enable_shared_from_this<OverlayResult> {
public:
    // Answers whether this call finished it.
    bool finish(std::optional<std::any> value);
    bool isFinished() const { return m_finished; }
    const std::optional<std::any>& value() const { return m_value; }

    // co_await on it completes once the result is finished.
    class Awaiter final {
    public:
        explicit Awaiter(std::shared_ptr<OverlayResult> result)
            : m_result(std::move(result)) {}
        ~Awaiter();

        bool await_ready() const noexcept { return m_result->m_finished; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept;
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<OverlayResult> m_result;
        std::coroutine_handle<> m_waiter;
    };

private:
    void wake();

    bool m_finished = false;
    std::optional<std::any> m_value;
    std::coroutine_handle<> m_waiter;
};

} // namespace vorimo
