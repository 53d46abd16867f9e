#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers the money branch with the router.
void registerMoneyRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
