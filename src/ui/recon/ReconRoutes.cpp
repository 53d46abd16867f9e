/*
 * Registers a factory for new ReconScreens; it keeps pointers to the router and the container,
 * which must outlive it.
 */
#include "ui/recon/ReconRoutes.h"

#include "ui/recon/ReconScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerReconRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Recon, [r, c](const RouteMatch&) { return new ReconScreen(*c, *r); });
}

} // namespace vorimo
