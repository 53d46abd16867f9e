#include "ui/shell/AppRoutes.h"

#include "ui/account/ChangePasswordScreen.h"
#include "ui/account/LoginScreen.h"
#include "ui/account/UsersScreen.h"
#include "ui/group/GroupScreen.h"
#include "ui/home/HomeScreen.h"
#include "ui/loans/LoanDetailScreen.h"
#include "ui/members/MemberDetailScreen.h"
#include "ui/members/MembersScreen.h"
#include "ui/money/MoneyScreen.h"
#include "ui/platform/console/PlatformScreen.h"
#include "ui/profile/ProfileScreen.h"
#include "ui/recon/ReconScreen.h"
#include "ui/routing/Router.h"
#include "ui/shell/AppShell.h"
#include "ui/tour/TourLauncher.h"
#include "ui/views/SplashScreen.h"

#include <QPointer>

namespace vorimo {

void registerAppRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Splash, [](const RouteMatch&) { return new SplashScreen(); });
    router.setScreen(RouteId::Login, [r, c](const RouteMatch&) { return new LoginScreen(*c, *r); });
    router.setScreen(RouteId::ChangePassword,
                     [r, c](const RouteMatch&) { return new ChangePasswordScreen(*c, *r); });
    router.setScreen(RouteId::Home, [r, c](const RouteMatch&) { return new HomeScreen(*c, *r); });
    router.setScreen(RouteId::Members, [r, c](const RouteMatch&) { return new MembersScreen(*c, *r); });
    router.setScreen(RouteId::Profile, [r, c](const RouteMatch&) { return new ProfileScreen(*c, *r); });
    router.setScreen(RouteId::MemberDetail, [r, c](const RouteMatch& m) -> QWidget* {
        return m.id ? new MemberDetailScreen(*c, *r, *m.id) : nullptr;
    });
    router.setScreen(RouteId::Users, [r, c](const RouteMatch&) { return new UsersScreen(*c, *r); });
    router.setScreen(RouteId::Recon, [r, c](const RouteMatch&) { return new ReconScreen(*c, *r); });
    router.setScreen(RouteId::Platform, [c](const RouteMatch&) { return new PlatformScreen(*c); });
    router.setScreen(RouteId::Money, [r, c](const RouteMatch& m) { return new MoneyScreen(*c, r, m.tab); });
    router.setScreen(RouteId::LoanDetail,
                     [r, c](const RouteMatch& m) { return new LoanDetailScreen(*c, r, m.id.value_or(0)); });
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
