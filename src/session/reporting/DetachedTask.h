#pragma once

#include <QCoroTask>

#include <utility>

namespace vorimo {

// Starts a task that nobody awaits (fire and forget). An exception it ends with would otherwise
// be lost: it goes to the error reporter as an uncaught error instead.
void startDetached(QCoro::Task<void> task);

template <class T> void startDetached(QCoro::Task<T> task) {
    auto discard = [](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); };
    startDetached(discard(std::move(task)));
}

} // namespace vorimo
