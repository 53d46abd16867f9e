/*
 * Gives the router three factories, each building a new screen per call and ignoring the route
 * match. They keep plain pointers to the router and the container, so both must outlive the
 * registration.
 */
#include "ui/account/AccountRoutes.h"

#include "ui/account/ChangePasswordScreen.h"
#include "ui/account/LoginScreen.h"
#include "ui/account/UsersScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerAccountRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Login, [r, c](const RouteMatch&) { return new LoginScreen(*c, *r); });
    router.setScreen(RouteId::ChangePassword,
                     [r, c](const RouteMatch&) { return new ChangePasswordScreen(*c, *r); });
    router.setScreen(RouteId::Users, [r, c](const RouteMatch&) { return new UsersScreen(*c, *r); });
}

} // namespace vorimo
