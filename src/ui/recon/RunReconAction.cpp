/*
 * Runs one action between marking the port busy and idle, and turns what it throws into one
 * message. The port is looked up again after the await, since it may have gone meanwhile.
 */
#include "ui/recon/RunReconAction.h"

#include "data/errors/DescribeError.h"
#include "data/exchange/Exchange.h"
#include "ui/state/BusyGuard.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vorimo {

QCoro::Task<> runReconAction(ReconPortRef port, ReconAction action) {
    ReconPort* busy = port.get();
    if (busy)
        busy->setBusy(true);
    BusyGuard idle(port.owner(), [port] { port.get()->setBusy(false); });
    std::optional<QString> failure;
    std::exception_ptr programmingError;
    try {
        // The task stays a local here, so a throw from action() itself and one from the await
        // reach the same handlers.
        QCoro::Task<> running = action();
        co_await std::move(running);
    } catch (const ExchangeFormatError& e) {
        failure = e.message();
    } catch (const std::logic_error&) {
        programmingError = std::current_exception();
        failure = describeError(programmingError);
    } catch (...) {
        failure = describeError(std::current_exception());
    }
    ReconPort* shown = port.get();
    if (failure && shown)
        shown->tell(*failure, true);
    // Told first, then idle: the toast is up when the buttons come back.
    idle.release();
    // Rethrown last, so the message is told and the port idle before the caller hears of it.
    if (programmingError)
        std::rethrow_exception(programmingError);
}

} // namespace vorimo
