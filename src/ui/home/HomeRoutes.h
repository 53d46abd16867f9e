#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers the home branch with the router.
void registerHomeRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
