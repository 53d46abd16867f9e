/*
 * Fills the router with its screens and shell: one register call per screen folder, with the Group
 * screen and the shell set here directly. The shell builder puts the router's NavigationShell into
 * an AppShell and returns a TourLauncher that is given this frame.
 */
#include "ui/shell/AppRoutes.h"

#include "ui/account/AccountRoutes.h"
#include "ui/console/ConsoleRoutes.h"
#include "ui/group/GroupScreen.h"
#include "ui/home/HomeRoutes.h"
#include "ui/loans/LoanRoutes.h"
#include "ui/members/MemberRoutes.h"
#include "ui/money/MoneyRoutes.h"
#include "ui/profile/ProfileRoutes.h"
#include "ui/recon/ReconRoutes.h"
#include "ui/routing/Router.h"
#include "ui/shell/AppShell.h"
#include "ui/splash/SplashRoutes.h"
#include "ui/tour/TourLauncher.h"

#include <QPointer>

namespace vorimo {

void registerAppRoutes(Router& router, ProviderContainer& container) {
    registerSplashRoutes(router);
    registerAccountRoutes(router, container);
    registerHomeRoutes(router, container);
    registerMemberRoutes(router, container);
    registerProfileRoutes(router, container);
    registerReconRoutes(router, container);
    registerConsoleRoutes(router, container);
    registerMoneyRoutes(router, container);
    registerLoanRoutes(router, container);

    // The lambdas stay with the router after this function returns, so the router and container
    // behind these pointers must live as long as the lambdas can be called.
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Group, [c](const RouteMatch& m) { return new GroupScreen(*c, m.tab); });
    router.setShellBuilder([r, c](NavigationShell* shell) -> QWidget* {
        auto* frame = new AppShell(*c, *r, shell);
        // The tour's steps are the tabs of the moment it shows; none once the shell has gone.
        QPointer<AppShell> steps(frame);
        return new TourLauncher(
            *c, [steps] { return steps ? steps->tourSteps() : QList<TourStep>(); }, frame);
    });
}

} // namespace vorimo
