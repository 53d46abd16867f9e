#pragma once

#include "data/models/Me.h"
#include "data/models/Permissions.h"
#include "data/store/ChamaStore.h"
#include "session/state/ProviderContainer.h"

#include <memory>
#include <optional>

namespace vorimo {

// What the views read of the sign-in, derived from the authentication state; all live for the run.

// The signed-in user, or none.
extern const Provider<std::optional<Me>> meProvider;
// The user's permissions; without a user, a set that grants nothing.
extern const Provider<Permissions> permissionsProvider;
// An officer, or else an administrator; false without a user.
extern const Provider<bool> isOfficerProvider;
// Signed in on the device's copy of the demo group.
extern const Provider<bool> isDemoProvider;
// Signed in on a group kept on the device.
extern const Provider<bool> isLocalProvider;
// The open store of a local session; null otherwise.
extern const Provider<std::shared_ptr<ChamaStore>> localStoreProvider;

} // namespace vorimo
