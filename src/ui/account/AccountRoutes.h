#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers the sign-in, the password change and the users and roles with the router.
void registerAccountRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
