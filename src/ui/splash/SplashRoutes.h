#pragma once

namespace vorimo {

class Router;

// Registers the splash screen with the router.
void registerSplashRoutes(Router& router);

} // namespace vorimo
