#include "ui/shell/AppRoutes.h"

#include "ui/account/ChangePasswordScreen.h"
#include "ui/account/LoginScreen.h"
#include "ui/loans/LoanDetailScreen.h"
#include "ui/money/MoneyScreen.h"
#include "ui/routing/Router.h"
#include "ui/shell/AppShell.h"
#include "ui/views/SplashScreen.h"

namespace vorimo {

void registerAppRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Splash, [](const RouteMatch&) { return new SplashScreen(); });
    router.setScreen(RouteId::Login, [r, c](const RouteMatch&) { return new LoginScreen(*c, *r); });
    router.setScreen(RouteId::ChangePassword,
                     [r, c](const RouteMatch&) { return new ChangePasswordScreen(*c, *r); });
    router.setScreen(RouteId::Money, [r, c](const RouteMatch& m) { return new MoneyScreen(*c, r, m.tab); });
    router.setScreen(RouteId::LoanDetail,
                     [r, c](const RouteMatch& m) { return new LoanDetailScreen(*c, r, m.id.value_or(0)); });
    router.setShellBuilder([r, c](NavigationShell* shell) { return new AppShell(*c, *r, shell); });
}

} // namespace vorimo
