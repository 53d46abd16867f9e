#pragma once

#include "session/server/AccountApi.h"
#include "session/server/AuthOptions.h"
#include "session/state/ProviderContainer.h"

#include <memory>

namespace vorimo {

// The account interface without a token, for the calls made before anyone is signed in
// (Google sign-in, registration, e-mail verification, password reset). Follows the server URL.
extern const Provider<std::shared_ptr<AccountApi>> publicAccountApiProvider;

// The account interface of the signed-in user, for user management and the console; null when
// there is none to make: signed out, the demo group, a local group without a core connection (or
// with an empty token), or one whose connection was made against another server than the
// settings' (its token never goes to another host). A server session's client ends the session
// on a 401; a local group's client does not.
extern const Provider<std::shared_ptr<AccountApi>> accountApiProvider;

// The server's sign-in options, fetched once per run at the first use; any failure leaves the
// empty options for the rest of the run.
extern const FutureProvider<AuthOptions> authOptionsProvider;

} // namespace vorimo
