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
    // The longest the whole request may take, from its start to the answer's last byte, however
    // steadily bytes trickle in (each of them restarts the phase's wait above).
    std::chrono::milliseconds total{0};
};

} // namespace vorimo
