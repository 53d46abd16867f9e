#pragma once

#include <QLoggingCategory>

namespace vorimo {

// Start-up milestones as info lines in the category "vorimo.startup", for the cold-start
// benchmark: "first sign-in frame after <ms> ms".
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

class StartupTrace final {
public:
    StartupTrace() = delete;

    // Starts the clock; the first call of the run counts (start-up makes it first thing).
    static void begin();
    // Logs the first painted sign-in frame, once per run.
    static void firstSignInFrame();
    static bool firstSignInFrameSeen();
};

} // namespace vorimo
