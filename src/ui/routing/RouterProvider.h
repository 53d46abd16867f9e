#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/routing/Router.h"

#include <memory>

namespace vorimo {

// The application's router with every screen that exists registered, built once at the first
// read and kept for the life of the container. The root view starts it. Screens reach the router
// through this declaration; the shell, which knows every screen, defines it.
extern const Provider<std::shared_ptr<Router>> routerProvider;

} // namespace vorimo
