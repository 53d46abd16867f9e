/*
 * Makes an OverlayPickers and hands it out as the shared Pickers interface.
 */
#include "ui/platform/PickersProvider.h"

#include "ui/platform/OverlayPickers.h"

namespace vorimo {

const Provider<std::shared_ptr<Pickers>> pickersProvider([](Ref&) -> std::shared_ptr<Pickers> {
    return std::make_shared<OverlayPickers>();
});

} // namespace vorimo
