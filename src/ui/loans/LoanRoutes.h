#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers a loan's page with the router.
void registerLoanRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
