#pragma once

#include <QLoggingCategory>

namespace vorimo {

// Start-up milestones in the category "vorimo.startup", for the cold-start benchmark: the info
// line "first sign-in frame after <ms> ms (processor <ms> ms)", the processor time being the
// whole process's since it started; and with debug lines on ("vorimo.startup.debug=true")
// each step on the way as "step <name> after <ms> ms", counted from begin().
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

class StartupTrace final {
public:
    StartupTrace() = delete;

    // Starts the clock; the first call of the run counts (start-up makes it first thing).
    static void begin();
    // Logs a step as a debug line, each name once per run; costs a check while debug lines are off.
    static void step(const char* name);
    // Logs the first painted sign-in frame, once per run.
    static void firstSignInFrame();
    static bool firstSignInFrameSeen();
};

} // namespace vorimo
