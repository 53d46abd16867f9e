#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/GoogleAuth.h"

#include <memory>

namespace vorimo {

// The platform's Google sign-in: DesktopGoogleAuth. Tests override it with ScriptedGoogleAuth.
extern const Provider<std::shared_ptr<GoogleAuth>> googleAuthProvider;

} // namespace vorimo
