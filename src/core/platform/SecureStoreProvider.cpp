/*
 * Provides the app's secure store: the keychain, wrapped so that a missing one is replaced by
 * memory.
 */
#include "core/platform/SecureStoreProvider.h"

#include "core/platform/FallbackSecureStore.h"
#include "core/platform/KeychainSecureStore.h"

namespace vorimo {

const Provider<std::shared_ptr<SecureStore>> secureStoreProvider([](Ref&) -> std::shared_ptr<SecureStore> {
    return std::make_shared<FallbackSecureStore>(std::make_shared<KeychainSecureStore>());
});

} // namespace vorimo
