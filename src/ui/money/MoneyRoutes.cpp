/*
 * Ties the money route to a factory that keeps plain pointers, so router and container must
 * outlive the registered screen.
 */
#include "ui/money/MoneyRoutes.h"

#include "ui/money/MoneyScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerMoneyRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Money, [r, c](const RouteMatch& m) { return new MoneyScreen(*c, r, m.tab); });
}

} // namespace vorimo
