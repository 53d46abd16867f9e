#pragma once

namespace vorimo {

// Makes SIGTERM and SIGINT (where the platform has them) quit the event loop, so the program ends
// normally with status 0 and every store is closed on the way out. Call once, after the
// application object exists.
void quitOnTerminate();

} // namespace vorimo
