#pragma once

#include "session/state/ProviderContainer.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vorimo {

class Router;

// What the e-mail verification screen opens with.
struct VerifyEmailArgs {
    QString email;
    QString password;
    std::optional<QString> devCode;
    bool fromRegister = false;
};

// The account screens the sign-in screen (and registration) open as pages above themselves.
// A builder set here replaces the real screen (tests put stand-ins in); without one the page is
// the real screen over the container and router given.
struct AccountScreens {
    std::function<QWidget*(const QString& email)> forgotPassword;
    std::function<QWidget*()> registerGroup;
    std::function<QWidget*(const VerifyEmailArgs& args)> verifyEmail;

    QWidget* forgotPasswordPage(ProviderContainer& container, Router& router, const QString& email) const;
    QWidget* registerGroupPage(ProviderContainer& container, Router& router) const;
    QWidget* verifyEmailPage(ProviderContainer& container, Router& router, const VerifyEmailArgs& args) const;
};

// The builders for the run: none, so every page is the real screen; tests override it.
extern const Provider<std::shared_ptr<AccountScreens>> accountScreensProvider;

} // namespace vorimo
