/*
 * Derives what the views need from the authentication state. The permissions and the officer flag
 * go through meProvider, while the demo, local and store providers watch the authentication state
 * directly. Nothing here keeps state of its own, and without a signed-in state the results are
 * plain empty values: none, a default set, false or null.
 */
#include "session/auth/SessionProviders.h"

#include "data/groups/BuiltInChamas.h"
#include "session/auth/AuthController.h"

namespace vorimo {

const Provider<std::optional<Me>> meProvider([](Ref& ref) -> std::optional<Me> {
    const AuthState state = ref.watch(authControllerProvider);
    if (const SignedIn* signedIn = state.signedIn())
        return signedIn->me;
    return std::nullopt;
});

const Provider<Permissions> permissionsProvider([](Ref& ref) {
    const std::optional<Me> me = ref.watch(meProvider);
    return me ? me->permissions : Permissions{};
});

const Provider<bool> isOfficerProvider([](Ref& ref) {
    const std::optional<Me> me = ref.watch(meProvider);
    // The user is tested first, so the two flags are read only when there is one.
    return me && (me->isOfficer || me->isAdministrator);
});

const Provider<bool> isDemoProvider([](Ref& ref) {
    const AuthState state = ref.watch(authControllerProvider);
    const SignedIn* signedIn = state.signedIn();
    return signedIn && signedIn->session.localTenant == BuiltInChamas::kDemoTenant;
});

const Provider<bool> isLocalProvider([](Ref& ref) {
    const AuthState state = ref.watch(authControllerProvider);
    const SignedIn* signedIn = state.signedIn();
    return signedIn && signedIn->session.isLocal();
});

const Provider<std::shared_ptr<ChamaStore>> localStoreProvider([](Ref& ref) -> std::shared_ptr<ChamaStore> {
    const AuthState state = ref.watch(authControllerProvider);
    if (const SignedIn* signedIn = state.signedIn())
        return signedIn->store;
    return nullptr;
});

} // namespace vorimo
