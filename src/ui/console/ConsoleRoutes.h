#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers the platform console with the router.
void registerConsoleRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
