#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace vorimo {

// Runs `work` on a thread of the global pool and resumes the awaiting coroutine on its own thread
// (which must run an event loop) with work's result, or rethrows what work threw. Work that
// would hold the window still (reading a large file, comparing a whole group) goes through here;
// it must not touch anything the awaiting thread uses meanwhile: widgets, providers, or a store
// connection (open one of its own, ChamaStore::openConnection). What work captures is released on
// the pool thread.
template <class Work> QCoro::Task<std::invoke_result_t<Work&>> offThread(Work work) {
    using Result = std::invoke_result_t<Work&>;
    static_assert(!std::is_void_v<Result>, "off-thread work answers a value");
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr failure;
        QPromise<void> done;
    };
    const auto outcome = std::make_shared<Outcome>();
    outcome->done.start();
    const QFuture<void> finished = outcome->done.future();
    QThreadPool::globalInstance()->start([outcome, work = std::move(work)]() mutable {
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        outcome->done.finish();
    });
    co_await finished;
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    Result result = std::move(*outcome->value);
    co_return result;
}

} // namespace vorimo
