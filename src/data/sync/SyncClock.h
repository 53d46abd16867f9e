#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/Clock.h"

#include <memory>

namespace vorimo {

// The clock of the background sync: the system clock; tests put a SettableClock in its place.
extern const Provider<std::shared_ptr<const Clock>> syncClockProvider;

} // namespace vorimo
