#pragma once

#include "session/auth/CoreConnection.h"
#include "session/state/ProviderContainer.h"
#include "session/sync/AutoSyncState.h"
#include "session/sync/SyncOutcome.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace vorimo {

// Syncs the open device-kept group with its server in the background, one run at a time, never
// for the demo group, and through maybeRun at most once in 300 seconds. It keeps how the last run
// went for the recon screen. When the server refuses the connection's token it forgets the
// connection, so the user must resume syncing; the local session goes on. Should forgetting it
// fail, the failure goes to the error reporter and background runs leave that connection alone
// until it is replaced (the user resumes syncing), instead of being refused again every time.
//
// The spacing is measured on the monotonic clock, so a wall clock set back cannot hold automatic
// sync off; lastRunAt (wall time) is for display only.
class AutoSyncController final : public Notifier<AutoSyncState> {
public:
    static constexpr std::chrono::seconds kSpacing{300};
    static inline const QString kSessionEnded =
        QStringLiteral("Your sync session has ended. Enter your password to resume syncing.");

    AutoSyncState build() override { return {}; }

    // Runs run() when the "auto_sync" setting is on and no run ended less than 300 seconds ago.
    QCoro::Task<> maybeRun();
    // One background sync when none is under way, a local group other than the demo group is open,
    // it has a connection and no import is applying to it (its store's write turn is free); none
    // otherwise, and none unless the sync succeeded. A success bumps
    // DataVersion. Never throws: failures end in lastError.
    QCoro::Task<std::optional<SyncOutcome>> run();

    // "Sent 2 · received 5 · updated 1", then " · N problem(s)" and " · at par" where they apply,
    // then each of the outcome's notices on a line of its own.
    static QString summary(const SyncOutcome& outcome);

private:
    // Forgets the group's connection after its token was refused, unless the connection was
    // replaced (resumed) while the refused sync ran. When that fails, it is reported and the
    // refused connection is held back from later runs.
    QCoro::Task<> forgetRefused(QString tenant, CoreConnection refused);

    // A refused connection that could not be forgotten, and its group.
    struct HeldBack {
        QString tenant;
        CoreConnection connection;
    };

    std::optional<qint64> m_lastRunEndedMs; // monotonic
    std::optional<HeldBack> m_heldBack;
};

// Lives for the whole run.
extern const NotifierProvider<AutoSyncController> autoSyncProvider;

} // namespace vorimo
