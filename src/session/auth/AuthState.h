#pragma once

#include "data/models/Me.h"
#include "data/store/ChamaStore.h"
#include "session/secrets/Session.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace vorimo {

// The stored session is being restored at start.
struct AuthRestoring {};

// Nobody is signed in; message is the reason the sign-in screen shows (none after a plain
// sign-out).
struct SignedOut {
    std::optional<QString> message;
};

// A user is signed in. store is the open store of a local session and null for a server session.
struct SignedIn {
    Session session;
    Me me;
    std::shared_ptr<ChamaStore> store;

    // The same session and store with another user description.
    SignedIn withMe(Me next) const { return SignedIn{session, std::move(next), store}; }
    bool isLocal() const { return store != nullptr; }
};

// Who is signed in and how. Every new state is a new value and states compare by identity, so
// each change reaches the watchers, even one to an equal-looking state.
class AuthState final {
public:
    AuthState(SignedOut signedOut);
    AuthState(SignedIn signedIn);
    // The one constant restoring value.
    static AuthState restoring();

    bool isRestoring() const { return std::holds_alternative<AuthRestoring>(*m_value); }
    const SignedOut* signedOut() const { return std::get_if<SignedOut>(m_value.get()); }
    const SignedIn* signedIn() const { return std::get_if<SignedIn>(m_value.get()); }

    friend bool operator==(const AuthState& a, const AuthState& b) { return a.m_value == b.m_value; }

private:
    using Kind = std::variant<AuthRestoring, SignedOut, SignedIn>;
    explicit AuthState(std::shared_ptr<const Kind> value)
        : m_value(std::move(value)) {}

    std::shared_ptr<const Kind> m_value;
};

} // namespace vorimo
