#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/Haptics.h"

#include <memory>

namespace vorimo {

// The platform's haptics for the whole run: NoHaptics on the desktop. Tests override it with a
// CountingHaptics.
extern const Provider<std::shared_ptr<Haptics>> hapticsProvider;

} // namespace vorimo
