#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers every screen that exists with the router, and the shell around the branches. A
// screen's issue adds its route here; a route left out shows NotFoundPage.
void registerAppRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
