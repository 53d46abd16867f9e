/*
 * Creates the SaveDialogFileSharer and hands it out as a plain FileSharer.
 */
#include "ui/platform/FileSharerProvider.h"

#include "ui/platform/SaveDialogFileSharer.h"

namespace vorimo {

const Provider<std::shared_ptr<FileSharer>> fileSharerProvider([](Ref&) -> std::shared_ptr<FileSharer> {
    return std::make_shared<SaveDialogFileSharer>();
});

} // namespace vorimo
