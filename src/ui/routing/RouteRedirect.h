#pragma once

#include "session/auth/AuthState.h"

#include <QString>

#include <optional>

namespace vorimo {

// The one place of the access rules: where a location leads for the authentication state, or
// none to let it stand. Compares the path without the query; the first row that applies decides:
//  1-2  restoring: only "/splash"
//  3-4  signed out: only "/login"
//  5-6  a user who must change the password: only "/change-password" (before the platform rows)
//  7-8  the platform operator: only "/platform"
//  9-16 everybody else: "/platform" -> "/home"; "/users" without "canManageUsers" -> "/profile";
//       "/splash", "/login" -> "/home"; "/members" and "/member/..." to a non-officer -> "/home";
//       "/members..." to an officer without "canViewMembers" -> "/home"; "/recon" outside a local
//       officer's session -> "/profile"
//  17   anything else stands.
// Every result stands when run again.
std::optional<QString> redirectFor(const AuthState& state, const QString& location);

} // namespace vorimo
