#pragma once

#include "ui/platform/GoogleAuth.h"

namespace vorimo {

// The desktop has no Google sign-in facility: every request ends in GoogleAuth::kUnavailable
// (or kNotSetUp without a client id).
class DesktopGoogleAuth final : public GoogleAuth {
protected:
    bool supportsInteractiveSignIn() override { return false; }
    QCoro::Task<std::optional<QString>> interactiveSignIn(QString clientId) override;
};

} // namespace vorimo
