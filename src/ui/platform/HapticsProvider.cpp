/*
 * Creates the NoHaptics object that views use through the Haptics interface.
 */
#include "ui/platform/HapticsProvider.h"

#include "ui/platform/NoHaptics.h"

namespace vorimo {

const Provider<std::shared_ptr<Haptics>> hapticsProvider([](Ref&) -> std::shared_ptr<Haptics> {
    return std::make_shared<NoHaptics>();
});

} // namespace vorimo
