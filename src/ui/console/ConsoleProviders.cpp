/*
 * Loads the console's data through the session's AccountApi, one coroutine per provider. accountOf
 * throws inside the coroutine when there is no interface, so it is the load that fails.
 */
#include "ui/console/ConsoleProviders.h"

#include "session/server/AccountApi.h"
#include "session/server/AccountProviders.h"

#include <stdexcept>

namespace vorimo {
namespace {

std::shared_ptr<AccountApi> accountOf(const Ref& ref) {
    std::shared_ptr<AccountApi> api = ref.watch(accountApiProvider);
    if (!api)
        throw std::runtime_error("no account interface for this session");
    return api;
}

} // namespace

const FutureProvider<Json> consoleStatsProvider(
    [](Ref ref) -> QCoro::Task<Json> {
        // The shared pointer stays in the coroutine's frame, so the interface outlives the wait
        // below.
        const std::shared_ptr<AccountApi> api = accountOf(ref);
        const Json answer = co_await api->platformStats();
        // ensureAccepted sees the answer before it becomes the provider's value, so one it throws
        // on counts as a failed load.
        co_return AccountApi::ensureAccepted(answer);
    },
    Lifetime::AutoDispose);

const FutureProvider<QList<Json>> consoleGroupsProvider(
    [](Ref ref) -> QCoro::Task<QList<Json>> {
        const std::shared_ptr<AccountApi> api = accountOf(ref);
        QList<Json> groups = co_await api->platformGroups();
        co_return groups;
    },
    Lifetime::AutoDispose);

const FutureProvider<Json> consoleSettingsProvider(
    [](Ref ref) -> QCoro::Task<Json> {
        const std::shared_ptr<AccountApi> api = accountOf(ref);
        const Json answer = co_await api->platformSettings();
        co_return AccountApi::ensureAccepted(answer);
    },
    Lifetime::AutoDispose);

} // namespace vorimo
