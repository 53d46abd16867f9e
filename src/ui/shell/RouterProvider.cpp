/*
 * Makes a container's router and registers all its routes before handing it out.
 */
#include "ui/routing/RouterProvider.h"

#include "ui/shell/AppRoutes.h"

namespace vorimo {

const Provider<std::shared_ptr<Router>> routerProvider([](Ref& ref) {
    auto router = std::make_shared<Router>(ref.container());
    registerAppRoutes(*router, ref.container());
    return router;
});

} // namespace vorimo
