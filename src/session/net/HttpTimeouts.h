#pragma once

#include <chrono>

namespace vorimo {

// The three limits of one request. Qt has a single inactivity timer that ends a reply like a
// cancel, so these are enforced by our own watchdog (ReplyWatchdog). Zero means no limit.
struct HttpTimeouts {
    // From the start until the first byte of the request leaves (connection set up).
    std::chrono::milliseconds connect{15'000};
    // The longest pause while the request body is being written.
    std::chrono::milliseconds send{30'000};
    // The longest pause while waiting for or reading the answer.
    std::chrono::milliseconds receive{45'000};
};

} // namespace vorimo
