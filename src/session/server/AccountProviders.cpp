#include "session/server/AccountProviders.h"

#include "data/groups/BuiltInChamas.h"
#include "session/auth/AuthController.h"
#include "session/auth/CoreConnectionController.h"
#include "session/net/ApiClient.h"
#include "session/providers/ServerUrlProvider.h"

#include <stdexcept>

namespace vorimo {

const Provider<std::shared_ptr<AccountApi>> publicAccountApiProvider([](Ref& ref) {
    return std::make_shared<AccountApi>(createApiClient(ref.watch(serverUrlProvider)));
});

const Provider<std::shared_ptr<AccountApi>> accountApiProvider([](Ref& ref) -> std::shared_ptr<AccountApi> {
    const AuthState state = ref.watch(authControllerProvider);
    const SignedIn* signedIn = state.signedIn();
    if (!signedIn)
        return nullptr;
    const Session& session = signedIn->session;
    if (session.localTenant == BuiltInChamas::kDemoTenant)
        return nullptr;
    const QString serverUrl = ref.watch(serverUrlProvider);

    ApiClientOptions options;
    if (!session.localTenant) {
        const QString token = session.token;
        options.token = token;
        options.onUnauthorized = [ref, token] {
            try {
                ref.notifier(authControllerProvider).handleUnauthorized(token);
            } catch (const std::logic_error&) {
                // The container is gone: there is no session left to end.
            }
        };
        return std::make_shared<AccountApi>(createApiClient(serverUrl, options));
    }

    const std::optional<CoreConnection> connection = ref.watch(coreConnectionProvider);
    if (!connection || connection->token.isEmpty())
        return nullptr;
    // The connection's token belongs to the server it was made against.
    if (connection->serverUrl != serverUrl)
        return nullptr;
    options.token = connection->token; // no 401 handler: a 401 does not end the local session
    return std::make_shared<AccountApi>(createApiClient(serverUrl, options));
});

const FutureProvider<AuthOptions> authOptionsProvider([](Ref ref) -> QCoro::Task<AuthOptions> {
    const std::shared_ptr<AccountApi> api = ref.read(publicAccountApiProvider);
    AuthOptions options;
    try {
        const Json answer = co_await api->options();
        options = AuthOptions::fromJson(answer);
    } catch (const std::exception&) {
        // Offline, a time-out, an error status: the plain sign-in screen for this run.
    }
    co_return options;
});

} // namespace vorimo
