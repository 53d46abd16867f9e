/*
 * Defines the router's log category; its debug lines stay off until enabled.
 */
#include "ui/routing/RouterLog.h"

namespace vorimo {

Q_LOGGING_CATEGORY(lcRouter, "vorimo.router", QtInfoMsg)

} // namespace vorimo
