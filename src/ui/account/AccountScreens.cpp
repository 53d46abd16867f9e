#include "ui/account/AccountScreens.h"

#include "ui/routing/NotFoundPage.h"

namespace vorimo {

QWidget* AccountScreens::forgotPasswordPage(const QString& email) const {
    return forgotPassword ? forgotPassword(email) : new NotFoundPage(QStringLiteral("/forgot-password"));
}

QWidget* AccountScreens::registerGroupPage() const {
    return registerGroup ? registerGroup() : new NotFoundPage(QStringLiteral("/register"));
}

QWidget* AccountScreens::verifyEmailPage(const VerifyEmailArgs& args) const {
    return verifyEmail ? verifyEmail(args) : new NotFoundPage(QStringLiteral("/verify-email"));
}

const Provider<std::shared_ptr<AccountScreens>> accountScreensProvider([](Ref&) {
    return std::make_shared<AccountScreens>();
});

} // namespace vorimo
