#pragma once

#include "data/util/Clock.h"
#include "session/state/ProviderContainer.h"

#include <memory>

namespace vorimo {

// The clock of the background sync: the system clock; tests put a SettableClock in its place.
extern const Provider<std::shared_ptr<const Clock>> syncClockProvider;

} // namespace vorimo
