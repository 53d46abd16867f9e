#include "ui/platform/StartupTrace.h"

#include <QElapsedTimer>

namespace vorimo {

Q_LOGGING_CATEGORY(lcStartup, "vorimo.startup", QtInfoMsg)

namespace {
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

void StartupTrace::firstSignInFrame() {
    if (seen())
        return;
    seen() = true;
    const qint64 ms = timer().isValid() ? timer().elapsed() : -1;
    qCInfo(lcStartup, "first sign-in frame after %lld ms", static_cast<long long>(ms));
}

bool StartupTrace::firstSignInFrameSeen() {
    return seen();
}

} // namespace vorimo
