/*
 * Ties RouteId::Platform to a factory that makes a new PlatformScreen per call; the container must
 * outlive that factory.
 */
#include "ui/console/ConsoleRoutes.h"

#include "ui/console/PlatformScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerConsoleRoutes(Router& router, ProviderContainer& container) {
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Platform, [c](const RouteMatch&) { return new PlatformScreen(*c); });
}

} // namespace vorimo
