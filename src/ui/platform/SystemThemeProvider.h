#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/SystemTheme.h"

#include <memory>

namespace vorimo {

// The system's light or dark preference for the whole run: a DesktopSystemTheme. Tests override
// it with a ScriptedSystemTheme.
extern const Provider<std::shared_ptr<SystemTheme>> systemThemeProvider;

} // namespace vorimo
