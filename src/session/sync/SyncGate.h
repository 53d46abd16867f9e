#pragma once

#include "session/sync/SyncOutcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

namespace vorimo {

class CancelToken;

// Who a sync runs as: the server, the token and whether the account may upload. Two syncs of one
// group share a run only when they run as the same.
struct SyncIdentity {
    QString serverUrl;
    QString token;
    bool canImport = false;

    friend bool operator==(const SyncIdentity&, const SyncIdentity&) = default;
};

// One sync at a time per group. A sync asked for while another runs on the same group does not
// start a second one beside it (which would upload the same records again). When the running one
// runs as the same identity it joins it, receives its progress lines from then on, and shares its
// outcome or its failure. Otherwise (another account, one that may not upload, an older token) it
// waits for that run to end, whatever its end, and then runs as itself: what one account could
// not send must not pass for what another sent.
class SyncGate final {
public:
    using Progress = std::function<void(const QString&)>;
    // The token is cancelled when the run is ended from outside (end()); the body stops then.
    using Body = std::function<QCoro::Task<SyncOutcome>(Progress, QPointer<CancelToken>)>;

    // Runs body for the group (compared without regard to case) unless a run of it is under way;
    // body's progress lines reach every caller that waits for it.
    static QCoro::Task<SyncOutcome> run(QString group, SyncIdentity identity, Progress onProgress, Body body);
    static bool running(const QString& group);
    // Ends the group's run, if one is under way (signing out): its requests are cancelled and it
    // fails; a sync asked for from now on starts afresh rather than joining it.
    static void end(const QString& group);
};

} // namespace vorimo
