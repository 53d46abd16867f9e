#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/Pickers.h"

#include <memory>

namespace vorimo {

// The date and time pickers for the whole run: OverlayPickers, on the window's modal layer.
// Tests override it with a scripted double.
extern const Provider<std::shared_ptr<Pickers>> pickersProvider;

} // namespace vorimo
