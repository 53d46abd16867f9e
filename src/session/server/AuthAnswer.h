#pragma once

#include "data/util/Json.h"

#include <QString>

#include <optional>

namespace vorimo {

// The part of an account answer that can sign a user in (registration, e-mail verification,
// Google sign-in), read leniently from the flattened answer; never fails, missing fields are absent.
struct AuthAnswer {
    std::optional<QString> token{}; // absent when missing or empty
    std::optional<Json> me{};       // the signed-in user's object, for Me::fromJson
    // The address still to be verified, when "pendingVerification" is true.
    std::optional<QString> pendingEmail{};
    // The e-mail code, handed back by a server that sends no mail (test mode).
    std::optional<QString> devCode{};

    bool signedIn() const { return token && !token->isEmpty(); }

    static AuthAnswer fromAnswer(const Json& flattened);
};

} // namespace vorimo
