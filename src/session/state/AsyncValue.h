#pragma once

#include "session/state/ValueEquality.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vorimo {

// The state of an asynchronous value: loading, data or error. A reload keeps what was there
// before (isLoading() with hasValue() or hasError()), so a view can keep showing it; an error
// may still carry the last data.
template <class T> class AsyncValue final {
public:
    // Loading, with nothing yet.
    AsyncValue() = default;

    static AsyncValue data(T value) {
        AsyncValue out;
        out.m_loading = false;
        out.m_value.emplace(std::move(value));
        return out;
    }
    static AsyncValue failure(std::exception_ptr error, std::optional<T> previous = std::nullopt) {
        AsyncValue out;
        out.m_loading = false;
        out.m_error = std::move(error);
        out.m_value = std::move(previous);
        return out;
    }

    bool isLoading() const noexcept { return m_loading; }
    bool hasValue() const noexcept { return m_value.has_value(); }
    bool hasError() const noexcept { return static_cast<bool>(m_error); }
    // Loading again while showing an earlier result.
    bool isRefreshing() const noexcept { return m_loading && (hasValue() || hasError()); }

    // The data, even while reloading or after a later failure; null when there is none.
    const T* valueOrNull() const noexcept { return m_value ? &*m_value : nullptr; }
    const std::exception_ptr& error() const noexcept { return m_error; }

    // The data when the last load succeeded; rethrows the error when it failed. Throws
    // std::logic_error while nothing has arrived yet.
    const T& requireValue() const {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("AsyncValue has no value yet");
        return *m_value;
    }

    // The same result, marked as loading again.
    AsyncValue asLoading() const {
        AsyncValue out = *this;
        out.m_loading = true;
        return out;
    }

    // Errors compare by identity: a new failure is always a change.
    friend bool operator==(const AsyncValue& a, const AsyncValue& b) requires detail::isComparable<T> {
        return a.m_loading == b.m_loading && a.m_error == b.m_error && a.m_value == b.m_value;
    }

private:
    bool m_loading = true;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

} // namespace vorimo
