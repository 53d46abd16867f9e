#include "session/reporting/DetachedTask.h"

#include "session/reporting/ErrorReporter.h"

namespace vorimo {

namespace {

QCoro::Task<void> guarded(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorReporter::reportUncaught(std::current_exception());
    }
}

} // namespace

void startDetached(QCoro::Task<void> task) {
    // The guard's frame frees itself when it ends; dropping its Task does not stop it.
    guarded(std::move(task));
}

} // namespace vorimo
