#include "data/sync/SyncGate.h"

#include <QHash>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace vorimo {
namespace {

// One sync under way and everyone who waits for it. A QCoro task hands its result to its first
// awaiter only, hence this small shared future of our own.
struct Flight {
    std::vector<SyncGate::Progress> listeners;
    std::optional<SyncOutcome> outcome;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;

    void tell(const QString& line) const {
        const auto current = listeners; // a listener may make another caller join
        for (const SyncGate::Progress& listener : current)
            if (listener)
                listener(line);
    }

    void finish() {
        done = true;
        const auto ready = std::move(waiters);
        waiters.clear();
        for (std::coroutine_handle<> h : ready)
            h.resume();
    }
};

struct FlightAwaiter {
    std::shared_ptr<Flight> flight;
    bool await_ready() const noexcept { return flight->done; }
    void await_suspend(std::coroutine_handle<> h) { flight->waiters.push_back(h); }
    SyncOutcome await_resume() const {
        if (flight->error)
            std::rethrow_exception(flight->error);
        return *flight->outcome;
    }
};

QHash<QString, std::shared_ptr<Flight>>& flights() {
    static QHash<QString, std::shared_ptr<Flight>> map;
    return map;
}

} // namespace

QCoro::Task<SyncOutcome> SyncGate::run(QString group, Progress onProgress, Body body) {
    const QString key = group.toLower();
    std::shared_ptr<Flight> flight = flights().value(key);
    if (flight) {
        flight->listeners.push_back(std::move(onProgress));
    } else {
        // Entered before the first suspension, so that every later caller finds it.
        flight = std::make_shared<Flight>();
        flights().insert(key, flight);
        flight->listeners.push_back(std::move(onProgress));
        const std::weak_ptr<Flight> weak = flight;
        Progress tell = [weak](const QString& line) {
            if (const std::shared_ptr<Flight> f = weak.lock())
                f->tell(line);
        };
        try {
            // Held in a local: gcc 12 mishandles a temporary task awaited in an assignment.
            QCoro::Task<SyncOutcome> running = body(std::move(tell));
            SyncOutcome outcome = co_await std::move(running);
            flight->outcome = std::move(outcome);
        } catch (...) {
            flight->error = std::current_exception();
        }
        if (flights().value(key) == flight)
            flights().remove(key);
        flight->finish();
    }
    FlightAwaiter awaiter{flight};
    SyncOutcome outcome = co_await awaiter;
    co_return outcome;
}

bool SyncGate::running(const QString& group) {
    return flights().contains(group.toLower());
}

} // namespace vorimo
