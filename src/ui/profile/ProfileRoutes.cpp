/*
 * Gives the router a factory for the profile screen; it captures pointers, so router and container
 * must outlive it.
 */
#include "ui/profile/ProfileRoutes.h"

#include "ui/profile/ProfileScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerProfileRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Profile, [r, c](const RouteMatch&) { return new ProfileScreen(*c, *r); });
}

} // namespace vorimo
