/*
 * Supplies the background sync with the system clock through a provider.
 */
#include "session/sync/SyncClock.h"

namespace vorimo {

const Provider<std::shared_ptr<const Clock>> syncClockProvider([](Ref&) -> std::shared_ptr<const Clock> {
    return Clock::system();
});

} // namespace vorimo
