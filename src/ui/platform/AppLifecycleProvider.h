#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/AppLifecycle.h"

#include <memory>

namespace vorimo {

// The application's lifecycle for the whole run, following the running QGuiApplication. Tests
// override it with an AppLifecycle they feed themselves.
extern const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider;

} // namespace vorimo
