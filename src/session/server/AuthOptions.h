#pragma once

#include "data/util/Json.h"

#include <QString>

#include <optional>

namespace vorimo {

// What the server offers on the sign-in screen, read from GET "/v1/auth/options".
struct AuthOptions {
    bool allowSignup = false;              // the link to register a group
    bool requireEmailVerification = false; // "Forgot password?"
    std::optional<QString> googleClientId; // "Continue with Google"; never empty

    // Only the JSON value true turns a flag on (the text "true" does not). The client id is a
    // text as it is, or a number's JSON text ("0"); null, an empty text and any other kind are
    // absent. Other keys are ignored.
    static AuthOptions fromJson(const Json& options);

    friend bool operator==(const AuthOptions&, const AuthOptions&) = default;
};

} // namespace vorimo
