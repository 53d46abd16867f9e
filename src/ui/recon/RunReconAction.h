#pragma once

#include "ui/recon/ReconPort.h"

#include <QCoroTask>

#include <functional>

namespace vorimo {

using ReconAction = std::function<QCoro::Task<>()>;

// The one runner of the recon screen's actions (Check, Sync now, Export, Import):
// 1. busy on, through the port;
// 2. awaits action();
// 3. a failure becomes one error toast: an exchange file's format error its own message, anything
//    else describeError's line;
// 4. busy off, however the action ended.
// Steps 3 and 4 happen only while the port is still there. A std::logic_error is a programming
// error: told like any failure, then it goes on to the caller (and the reporter). Completes
// normally after a success and a failure alike.
QCoro::Task<> runReconAction(ReconPortRef port, ReconAction action);

} // namespace vorimo
