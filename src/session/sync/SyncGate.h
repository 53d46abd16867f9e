#pragma once

#include "session/sync/SyncOutcome.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace vorimo {

// One sync at a time per group. A sync asked for while another runs on the same group does not
// start a second one (which would upload the same records again): it joins the running one,
// receives its progress lines from then on, and shares its outcome or its failure.
class SyncGate final {
public:
    using Progress = std::function<void(const QString&)>;
    using Body = std::function<QCoro::Task<SyncOutcome>(Progress)>;

    // Runs body for the group (compared without regard to case) unless a run of it is under way;
    // body's progress lines reach every caller that waits for it.
    static QCoro::Task<SyncOutcome> run(QString group, Progress onProgress, Body body);
    static bool running(const QString& group);
};

} // namespace vorimo
