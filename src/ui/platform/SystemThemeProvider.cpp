/*
 * Makes a DesktopSystemTheme and hands it out as the shared SystemTheme interface.
 */
#include "ui/platform/SystemThemeProvider.h"

#include "ui/platform/DesktopSystemTheme.h"

namespace vorimo {

const Provider<std::shared_ptr<SystemTheme>> systemThemeProvider([](Ref&) -> std::shared_ptr<SystemTheme> {
    return std::make_shared<DesktopSystemTheme>();
});

} // namespace vorimo
