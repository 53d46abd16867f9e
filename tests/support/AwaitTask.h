#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace vorimo::test {

// The result of a task run to completion in a test: its value, or the exception it threw.
template <class T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool ok() const { return !error; }
};

template <> struct Outcome<void> {
    std::exception_ptr error;
    bool ok() const { return !error; }
};

// Runs the task to its end (spinning the event loop) and hands back its value or exception.
// QCoro::waitFor on a task that throws never returns, so the exception is caught inside.
template <class T> Outcome<T> await(QCoro::Task<T> task) {
    Outcome<T> out;
    auto wrapper = [](QCoro::Task<T> t, Outcome<T>& o) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(t);
            else
                o.value.emplace(co_await std::move(t));
        } catch (...) {
            o.error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), out));
    return out;
}

// Runs the task to its end without waiting for it; its outcome lands in `out`.
template <class T> QCoro::Task<> keepOutcome(QCoro::Task<T> task, std::optional<Outcome<T>>& out) {
    Outcome<T> o;
    try {
        o.value.emplace(co_await std::move(task));
    } catch (...) {
        o.error = std::current_exception();
    }
    out = std::move(o);
}

// The exception of an outcome as E, or nullptr when it failed otherwise or did not fail.
template <class E, class T> const E* errorAs(const Outcome<T>& outcome) {
    if (!outcome.error)
        return nullptr;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const E& e) {
        static thread_local std::optional<E> kept;
        kept.emplace(e);
        return &*kept;
    } catch (...) {
        return nullptr;
    }
}

} // namespace vorimo::test
