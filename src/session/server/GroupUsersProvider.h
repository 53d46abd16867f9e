#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"

#include <QString>

namespace vorimo {

// The group's logins and the server's roles (the flattened answer of AccountApi::users: "users"
// and "roles"), dropped when no view watches it, so every visit loads afresh. Fails with the
// connect message when the session has no account interface, and with the server's message
// (or "The request failed.") when the server refuses in a 2xx answer.
extern const FutureProvider<Json> groupUsersProvider;

inline const QString kConnectToManageUsers =
    QStringLiteral("Connect to the group server to manage users (Profile \u2192 App recon & sync).");

} // namespace vorimo
