/*
 * Measures start-up against one process-wide clock and logs its milestones. begin() starts the
 * clock, while step() and firstSignInFrame() read it; a milestone reached before begin() is logged
 * with -1 as its time.
 */
#include "ui/platform/StartupTrace.h"

#include <QElapsedTimer>
#include <QSet>

#include <ctime>

namespace vorimo {

Q_LOGGING_CATEGORY(lcStartup, "vorimo.startup", QtInfoMsg)

namespace {
// Built on first use, so it does not depend on the order of static initialisation.
QElapsedTimer& timer() {
    static QElapsedTimer t;
    return t;
}
bool& seen() {
    static bool s = false;
    return s;
}
} // namespace

void StartupTrace::begin() {
    if (!timer().isValid())
        timer().start();
}

void StartupTrace::step(const char* name) {
    if (!lcStartup().isDebugEnabled())
        return;
    static QSet<QByteArray> logged;
    const QByteArray key(name);
    if (logged.contains(key))
        return;
    logged.insert(key);
    // Dividing by 1e6 keeps the fraction of a millisecond: 12345678 ns is logged as 12.3 ms.
    const double ms = timer().isValid() ? double(timer().nsecsElapsed()) / 1e6 : -1.0;
    qCDebug(lcStartup, "step %s after %.1f ms", name, ms);
}

void StartupTrace::firstSignInFrame() {
    if (seen())
        return;
    seen() = true;
    const qint64 ms = timer().isValid() ? timer().elapsed() : -1;
    // The processor time of the whole process so far, its loading before main included.
    const auto cpuMs = static_cast<long long>(std::clock() * 1000.0 / CLOCKS_PER_SEC);
    qCInfo(lcStartup, "first sign-in frame after %lld ms (processor %lld ms)", static_cast<long long>(ms),
           cpuMs);
}

bool StartupTrace::firstSignInFrameSeen() {
    return seen();
}

} // namespace vorimo
