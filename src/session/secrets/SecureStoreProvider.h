#pragma once

#include "session/secrets/SecureStore.h"
#include "session/state/ProviderContainer.h"

#include <memory>

namespace vorimo {

// The platform's secure store for the whole run: the keychain, or memory where none answers.
// Tests override it with a MemorySecureStore or a FailingSecureStore.
extern const Provider<std::shared_ptr<SecureStore>> secureStoreProvider;

} // namespace vorimo
