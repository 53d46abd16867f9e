#include "session/sync/SyncGate.h"

#include "data/util/SharedResult.h"
#include "session/net/CancelToken.h"

#include <QHash>

#include <memory>
#include <vector>

namespace vorimo {
namespace {

// One sync under way, who it runs as, who listens to its progress, and its shared outcome.
struct Flight {
    SyncIdentity identity;
    std::vector<SyncGate::Progress> listeners;
    std::shared_ptr<SharedResult<SyncOutcome>> result = std::make_shared<SharedResult<SyncOutcome>>();
    std::shared_ptr<CancelToken> cancel = std::make_shared<CancelToken>();

    void tell(const QString& line) const {
        const auto current = listeners; // a listener may make another caller join
        for (const SyncGate::Progress& listener : current)
            if (listener)
                listener(line);
    }
};

QHash<QString, std::shared_ptr<Flight>>& flights() {
    static QHash<QString, std::shared_ptr<Flight>> map;
    return map;
}

} // namespace

QCoro::Task<SyncOutcome> SyncGate::run(QString group, SyncIdentity identity, Progress onProgress, Body body) {
    const QString key = group.toLower();
    std::shared_ptr<Flight> flight = flights().value(key);
    // A run as someone else is waited out; another may have started by the time it ends.
    while (flight && flight->identity != identity) {
        auto ended = SharedResult<SyncOutcome>::wait(flight->result);
        try {
            co_await ended;
        } catch (...) {
            // Its failure is its callers' to hear; this sync still runs as itself.
        }
        flight = flights().value(key);
    }
    if (flight) {
        flight->listeners.push_back(std::move(onProgress));
    } else {
        // Entered before the first suspension, so that every later caller finds it.
        flight = std::make_shared<Flight>();
        flight->identity = std::move(identity);
        flights().insert(key, flight);
        flight->listeners.push_back(std::move(onProgress));
        const std::weak_ptr<Flight> weak = flight;
        Progress tell = [weak](const QString& line) {
            if (const std::shared_ptr<Flight> f = weak.lock())
                f->tell(line);
        };
        try {
            // Held in a local: gcc 12 mishandles a temporary task awaited in an assignment.
            QCoro::Task<SyncOutcome> running =
                body(std::move(tell), QPointer<CancelToken>(flight->cancel.get()));
            SyncOutcome outcome = co_await std::move(running);
            if (flights().value(key) == flight)
                flights().remove(key);
            flight->result->succeed(std::move(outcome));
        } catch (...) {
            if (flights().value(key) == flight)
                flights().remove(key);
            flight->result->fail(std::current_exception());
        }
    }
    auto awaiter = SharedResult<SyncOutcome>::wait(flight->result);
    SyncOutcome outcome = co_await awaiter;
    co_return outcome;
}

bool SyncGate::running(const QString& group) {
    return flights().contains(group.toLower());
}

void SyncGate::end(const QString& group) {
    const std::shared_ptr<Flight> flight = flights().take(group.toLower());
    if (flight)
        flight->cancel->cancel();
}

} // namespace vorimo
