#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/platform/FilePicker.h"

#include <memory>

namespace vorimo {

// The file picker for the whole run: DialogFilePicker. Tests override it with a scripted double.
extern const Provider<std::shared_ptr<FilePicker>> filePickerProvider;

} // namespace vorimo
