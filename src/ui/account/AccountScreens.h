#pragma once

#include "session/state/ProviderContainer.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vorimo {

// What the e-mail verification screen opens with.
struct VerifyEmailArgs {
    QString email;
    QString password;
    std::optional<QString> devCode;
    bool fromRegister = false;
};

// The account screens the sign-in screen opens as pages above itself. A screen not built yet
// stays empty here, and its page is NotFoundPage.
struct AccountScreens {
    std::function<QWidget*(const QString& email)> forgotPassword;
    std::function<QWidget*()> registerGroup;
    std::function<QWidget*(const VerifyEmailArgs& args)> verifyEmail;

    // The page for each, NotFoundPage where there is no builder.
    QWidget* forgotPasswordPage(const QString& email) const;
    QWidget* registerGroupPage() const;
    QWidget* verifyEmailPage(const VerifyEmailArgs& args) const;
};

// The builders for the run; tests override them with stand-ins.
extern const Provider<std::shared_ptr<AccountScreens>> accountScreensProvider;

} // namespace vorimo
