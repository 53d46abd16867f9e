#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers every screen that exists with the router, each screen folder's routes through its
// own register function, and the shell around the branches. A route left out shows NotFoundPage.
void registerAppRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
