/*
 * Puts each signed-out or signed-in value into a newly allocated, immutable variant that copies of
 * the state share, while restoring() reuses a single one.
 */
#include "session/auth/AuthState.h"

namespace vorimo {

AuthState::AuthState(SignedOut signedOut)
    : m_value(std::make_shared<const Kind>(std::move(signedOut))) {}

AuthState::AuthState(SignedIn signedIn)
    : m_value(std::make_shared<const Kind>(std::move(signedIn))) {}

AuthState AuthState::restoring() {
    static const auto value = std::make_shared<const Kind>(AuthRestoring{});
    return AuthState(value);
}

} // namespace vorimo
