/*
 * Creates the DesktopFileOpener that callers reach only through the FileOpener interface.
 */
#include "ui/platform/FileOpenerProvider.h"

#include "ui/platform/DesktopFileOpener.h"

namespace vorimo {

const Provider<std::shared_ptr<FileOpener>> fileOpenerProvider([](Ref&) -> std::shared_ptr<FileOpener> {
    return std::make_shared<DesktopFileOpener>();
});

} // namespace vorimo
