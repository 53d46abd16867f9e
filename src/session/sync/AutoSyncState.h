#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

// What the background sync is doing and how its last run went. Kept for the run only.
struct AutoSyncState {
    bool running = false;               // a background sync is under way
    std::optional<QDateTime> lastRunAt; // local time the last run ended, successful or not
    std::optional<QString> lastSummary; // summary of the last successful run
    std::optional<QString> lastError;   // first problem of the last successful run, or the failure of
                                        // the last failed run; none after a clean run

    friend bool operator==(const AutoSyncState&, const AutoSyncState&) = default;
};

} // namespace vorimo
