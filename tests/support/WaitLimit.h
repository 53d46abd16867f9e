#pragma once

// How long a test waits for a state before it fails: one limit for the whole suite, passed by
// every helper that waits and by VORIMO_TRY_VERIFY / VORIMO_TRY_COMPARE (Qt's own QTRY_* default
// is 5 s). VORIMO_WAIT_SCALE, a whole number, multiplies it for builds that run slower (the
// sanitizer run sets it). A wait only ends early when its state arrives, so a generous limit
// costs nothing on a passing run.

#include <QTest>

#include <algorithm>
#include <utility>

namespace vorimo::test {

inline constexpr int kWaitLimitMs = 10'000;

// kWaitLimitMs times VORIMO_WAIT_SCALE (1 when unset or not a number, at most 100).
inline int waitLimitMs() {
    static const int limit = [] {
        bool ok = false;
        const int scale = qEnvironmentVariableIntValue("VORIMO_WAIT_SCALE", &ok);
        return kWaitLimitMs * (ok ? std::clamp(scale, 1, 100) : 1);
    }();
    return limit;
}

// Lets events run until `done` holds; false when the limit passes first.
template <class Predicate> bool waitUntil(Predicate done) {
    return QTest::qWaitFor(std::move(done), waitLimitMs());
}

} // namespace vorimo::test

#define VORIMO_TRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::vorimo::test::waitLimitMs())
#define VORIMO_TRY_VERIFY2(expr, message)                                                                    \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, message, ::vorimo::test::waitLimitMs())
#define VORIMO_TRY_COMPARE(actual, expected)                                                                 \
    QTRY_COMPARE_WITH_TIMEOUT(actual, expected, ::vorimo::test::waitLimitMs())
