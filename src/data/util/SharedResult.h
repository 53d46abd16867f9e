#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vorimo {

// One result shared by every coroutine that waits for it. A QCoro task hands its result to its
// first awaiter only, so work that several callers join (one opening of a store, one sync of a
// group) keeps its result here: set it once with succeed or fail, and co_await wait() anywhere.
template <class T> class SharedResult final {
public:
    bool done() const { return m_done; }

    void succeed(T value) {
        m_value = std::move(value);
        finish();
    }

    void fail(std::exception_ptr error) {
        m_error = std::move(error);
        finish();
    }

    // Resumes with a copy of the value, or rethrows the failure, once the result is set.
    struct Awaiter {
        std::shared_ptr<SharedResult> shared;
        bool await_ready() const noexcept { return shared->m_done; }
        void await_suspend(std::coroutine_handle<> h) { shared->m_waiters.push_back(h); }
        T await_resume() const {
            if (shared->m_error)
                std::rethrow_exception(shared->m_error);
            return *shared->m_value;
        }
    };

    // Keep the awaiter in a named local before co_await (g++ 12 destroys braced temporaries in a
    // co_await expression twice).
    static Awaiter wait(std::shared_ptr<SharedResult> shared) { return Awaiter{std::move(shared)}; }

private:
    void finish() {
        m_done = true;
        const auto ready = std::exchange(m_waiters, {});
        for (std::coroutine_handle<> h : ready)
            h.resume();
    }

    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_done = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace vorimo
