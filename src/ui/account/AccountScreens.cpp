/*
 * Each page method calls its builder if one is set and otherwise creates the real screen. An empty
 * std::function tests false, so a default-constructed AccountScreens yields real screens
 * throughout.
 */
#include "ui/account/AccountScreens.h"

#include "ui/account/ForgotPasswordScreen.h"
#include "ui/account/RegisterGroupScreen.h"
#include "ui/account/VerifyEmailScreen.h"

namespace vorimo {

QWidget* AccountScreens::forgotPasswordPage(ProviderContainer& container, Router& router,
                                            const QString& email) const {
    return forgotPassword ? forgotPassword(email) : new ForgotPasswordScreen(container, router, email);
}

QWidget* AccountScreens::registerGroupPage(ProviderContainer& container, Router& router) const {
    return registerGroup ? registerGroup() : new RegisterGroupScreen(container, router);
}

// A builder receives the arguments but neither the container nor the router, so one that needs
// them must capture them itself.
QWidget* AccountScreens::verifyEmailPage(ProviderContainer& container, Router& router,
                                         const VerifyEmailArgs& args) const {
    return verifyEmail ? verifyEmail(args) : new VerifyEmailScreen(container, router, args);
}

const Provider<std::shared_ptr<AccountScreens>> accountScreensProvider([](Ref&) {
    return std::make_shared<AccountScreens>();
});

} // namespace vorimo
