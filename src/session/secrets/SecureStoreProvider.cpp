/*
 * Composes the secure store by handing a keychain store to a fallback store; neither depends on
 * another provider.
 */
#include "session/secrets/SecureStoreProvider.h"

#include "session/secrets/FallbackSecureStore.h"
#include "session/secrets/KeychainSecureStore.h"

namespace vorimo {

const Provider<std::shared_ptr<SecureStore>> secureStoreProvider([](Ref&) -> std::shared_ptr<SecureStore> {
    return std::make_shared<FallbackSecureStore>(std::make_shared<KeychainSecureStore>());
});

} // namespace vorimo
