/*
 * Loads the users through the session's account interface and passes the answer through
 * ensureAccepted, so a refusal becomes the provider's error instead of data.
 */
#include "session/server/GroupUsersProvider.h"

#include "data/errors/ApiException.h"
#include "session/server/AccountApi.h"
#include "session/server/AccountProviders.h"

namespace vorimo {

const FutureProvider<Json> groupUsersProvider(
    [](Ref ref) -> QCoro::Task<Json> {
        const std::shared_ptr<AccountApi> api = ref.watch(accountApiProvider);
        // A null interface must be caught before users() is called.
        if (!api)
            throw ApiException(kConnectToManageUsers);
        QCoro::Task<Json> asking = api->users();
        const Json answer = co_await std::move(asking);
        co_return AccountApi::ensureAccepted(answer);
    },
    Lifetime::AutoDispose);

} // namespace vorimo
