#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/LinkOpener.h"

#include <memory>

namespace vorimo {

// The platform's link opener for the whole run: DesktopLinkOpener. Tests override it with a
// RecordingLinkOpener.
extern const Provider<std::shared_ptr<LinkOpener>> linkOpenerProvider;

} // namespace vorimo
