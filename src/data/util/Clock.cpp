/*
 * Supplies one shared system clock, with local time for dates and a separate timer for intervals.
 */
#include "data/util/Clock.h"

#include <QElapsedTimer>

namespace vorimo {

std::shared_ptr<Clock> Clock::system() {
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const {
    // Started by the first call and shared by all instances, so readings count from then.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace vorimo
