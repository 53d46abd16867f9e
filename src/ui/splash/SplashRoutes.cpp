/*
 * Ties the splash route to a factory that makes a new SplashScreen per call.
 */
#include "ui/splash/SplashRoutes.h"

#include "ui/routing/Router.h"
#include "ui/splash/SplashScreen.h"

namespace vorimo {

void registerSplashRoutes(Router& router) {
    router.setScreen(RouteId::Splash, [](const RouteMatch&) { return new SplashScreen(); });
}

} // namespace vorimo
