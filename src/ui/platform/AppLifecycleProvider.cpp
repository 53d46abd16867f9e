/*
 * Builds the lifecycle already connected; the application object must exist by then, or
 * followApplication() connects nothing.
 */
#include "ui/platform/AppLifecycleProvider.h"

namespace vorimo {

const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider([](Ref&) {
    auto lifecycle = std::make_shared<AppLifecycle>();
    lifecycle->followApplication();
    return lifecycle;
});

} // namespace vorimo
