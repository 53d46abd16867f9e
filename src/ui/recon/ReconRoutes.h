#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

class Router;

// Registers reconciliation and sync with the router.
void registerReconRoutes(Router& router, ProviderContainer& container);

} // namespace vorimo
