#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/FileOpener.h"

#include <memory>

namespace vorimo {

// The file opener for the whole run: DesktopFileOpener. Tests override it with a recording double.
extern const Provider<std::shared_ptr<FileOpener>> fileOpenerProvider;

} // namespace vorimo
