/*
 * Creates the DesktopLinkOpener and shares it under the LinkOpener interface.
 */
#include "ui/platform/LinkOpenerProvider.h"

#include "ui/platform/DesktopLinkOpener.h"

namespace vorimo {

const Provider<std::shared_ptr<LinkOpener>> linkOpenerProvider([](Ref&) -> std::shared_ptr<LinkOpener> {
    return std::make_shared<DesktopLinkOpener>();
});

} // namespace vorimo
