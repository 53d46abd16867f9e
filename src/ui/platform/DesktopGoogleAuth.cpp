#include "ui/platform/DesktopGoogleAuth.h"

namespace vorimo {

QCoro::Task<std::optional<QString>> DesktopGoogleAuth::interactiveSignIn(QString) {
    co_return std::nullopt; // never reached: the desktop does not support it
}

} // namespace vorimo
