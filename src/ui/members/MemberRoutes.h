#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers the members branch and a member's page with the router.
void registerMemberRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
