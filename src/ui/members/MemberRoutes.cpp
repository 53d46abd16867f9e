/*
 * Ties the two member routes to functions that build a new screen for each call.
 */
#include "ui/members/MemberRoutes.h"

#include "ui/members/MemberDetailScreen.h"
#include "ui/members/MembersScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerMemberRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    router.setScreen(RouteId::Members, [r, c](const RouteMatch&) { return new MembersScreen(*c, *r); });
    router.setScreen(RouteId::MemberDetail, [r, c](const RouteMatch& m) -> QWidget* {
        // The id is optional in the match; without one there is no screen to build.
        return m.id ? new MemberDetailScreen(*c, *r, *m.id) : nullptr;
    });
}

} // namespace vorimo
