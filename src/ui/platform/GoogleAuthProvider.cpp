/*
 * Creates the DesktopGoogleAuth, shared under its base type so that an override fits.
 */
#include "ui/platform/GoogleAuthProvider.h"

#include "ui/platform/DesktopGoogleAuth.h"

namespace vorimo {

const Provider<std::shared_ptr<GoogleAuth>> googleAuthProvider([](Ref&) -> std::shared_ptr<GoogleAuth> {
    return std::make_shared<DesktopGoogleAuth>();
});

} // namespace vorimo
