#pragma once

#include "session/state/ProviderContainer.h"

#include <QString>

namespace vorimo {

// The settings' server URL on its own, so that a change of any other setting does not reach
// those who watch it. Tests override it with the address of a local server.
extern const Provider<QString> serverUrlProvider;

} // namespace vorimo
