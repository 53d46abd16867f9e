#pragma once

#include "data/util/Clock.h"
#include "session/state/ProviderContainer.h"

#include <memory>

namespace vorimo {

// The clock the views read "today" and "now" from: the system clock unless a test overrides it
// with a settable one.
extern const Provider<std::shared_ptr<const Clock>> clockProvider;

} // namespace vorimo
