#pragma once

#include "data/repository/ChamaRepository.h"
#include "session/state/ProviderContainer.h"

#include <memory>

namespace vorimo {

// The repository every read and write goes through: the offline repository over the open store of
// a local session, otherwise the server's, with the session's token when signed in on the server
// (a 401 of that token ends the session) and none while signed out or restoring. Built anew on
// every change of the authentication state, every bump of the data version and every change of
// the server URL, and on nothing else.
extern const Provider<std::shared_ptr<ChamaRepository>> repositoryProvider;

// What repositoryProvider builds, for an override that wraps it (a test counting the calls).
std::shared_ptr<ChamaRepository> buildRepository(Ref& ref);

} // namespace vorimo
