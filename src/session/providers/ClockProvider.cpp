/*
 * Defines the clock provider, whose builder depends on no other provider.
 */
#include "session/providers/ClockProvider.h"

namespace vorimo {

const Provider<std::shared_ptr<const Clock>> clockProvider([](Ref&) -> std::shared_ptr<const Clock> {
    return Clock::system();
});

} // namespace vorimo
