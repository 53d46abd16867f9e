#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/FileSharer.h"

#include <memory>

namespace vorimo {

// The file sharer for the whole run: SaveDialogFileSharer. Tests override it with a recording
// double.
extern const Provider<std::shared_ptr<FileSharer>> fileSharerProvider;

} // namespace vorimo
