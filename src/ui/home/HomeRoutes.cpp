/*
 * Gives the router a factory for the home route; it keeps pointers to both arguments, which must
 * outlive its use.
 */
#include "ui/home/HomeRoutes.h"

#include "ui/home/HomeScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerHomeRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Home, [r, c](const RouteMatch&) { return new HomeScreen(*c, *r); });
}

} // namespace vorimo
