#include "session/providers/RepositoryProvider.h"

#include "data/offline/LocalChamaRepository.h"
#include "session/auth/AuthController.h"
#include "session/net/ApiClient.h"
#include "session/providers/DataVersion.h"
#include "session/providers/ServerUrlProvider.h"
#include "session/server/ApiChamaRepository.h"

#include <stdexcept>
#include <tuple>

namespace vorimo {
namespace {

// What tells one session from another: signed in or not, the session itself and its store.
std::tuple<bool, Session, const void*> sessionIdentity(const AuthState& state) {
    const SignedIn* signedIn = state.signedIn();
    if (!signedIn)
        return {false, Session{}, nullptr};
    return {true, signedIn->session, signedIn->store.get()};
}

} // namespace

std::shared_ptr<ChamaRepository> buildRepository(Ref& ref) {
    // Its value is not used: a bump only rebuilds, as a reload of the same session, so the data
    // providers keep showing what they hold while they fetch again. A new session or sign-in is a
    // new input: they drop what belonged to the one before.
    ref.reloadOn(dataVersionProvider);
    // Only another session is a new input: a new description of the same user (a refreshed
    // profile, rights gained or lost) rebuilds as a reload, so unsaved work on screen survives it.
    const AuthState state = ref.reloadOn(authControllerProvider);
    ref.select(authControllerProvider, sessionIdentity);
    const SignedIn* signedIn = state.signedIn();
    if (signedIn && signedIn->store)
        return std::make_shared<LocalChamaRepository>(signedIn->store, signedIn->session.user);

    ApiClientOptions options;
    if (signedIn) {
        const QString token = signedIn->session.token;
        options.token = token;
        // The token goes with the handler, so a late 401 of an earlier session is told apart.
        options.onUnauthorized = [ref, token] {
            try {
                ref.notifier(authControllerProvider).handleUnauthorized(token);
            } catch (const std::logic_error&) {
                // The container is gone: there is no session left to end.
            }
        };
    }
    return std::make_shared<ApiChamaRepository>(createApiClient(ref.watch(serverUrlProvider), options));
}

const Provider<std::shared_ptr<ChamaRepository>> repositoryProvider(buildRepository);

} // namespace vorimo
