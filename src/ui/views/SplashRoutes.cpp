/*
 * Gives the router a factory that builds a new SplashScreen on each call for the splash route.
 */
#include "ui/views/SplashRoutes.h"

#include "ui/routing/Router.h"
#include "ui/views/SplashScreen.h"

namespace vorimo {

void registerSplashRoutes(Router& router) {
    router.setScreen(RouteId::Splash, [](const RouteMatch&) { return new SplashScreen(); });
}

} // namespace vorimo
