#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers the profile branch with the router.
void registerProfileRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
