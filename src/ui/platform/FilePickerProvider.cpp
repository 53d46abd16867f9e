/*
 * Creates the DialogFilePicker, typed as FilePicker so that an override can replace it.
 */
#include "ui/platform/FilePickerProvider.h"

#include "ui/platform/DialogFilePicker.h"

namespace vorimo {

const Provider<std::shared_ptr<FilePicker>> filePickerProvider([](Ref&) -> std::shared_ptr<FilePicker> {
    return std::make_shared<DialogFilePicker>();
});

} // namespace vorimo
