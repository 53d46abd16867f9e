#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/account/AuthMessages.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace vorimo {

class AuthFrame;
class AuthMessage;
class BusyButton;
class Router;
class TextField;

// Resets a forgotten server password on one page in two steps: a code is e-mailed to the
// address (prefilled from the sign-in screen), then the code and a new password set it. Once a
// code is sent the address is fixed for good. On success it closes with the toast "Password
// changed. ...", which stays on the sign-in screen. A refusal keeps everything typed; an action
// while one runs sends nothing.
class ForgotPasswordScreen final : public QWidget {
    Q_OBJECT

public:
    ForgotPasswordScreen(ProviderContainer& container, Router& router, const QString& email,
                         QWidget* parent = nullptr);

    static inline const QString kChanged = QStringLiteral("Password changed. Sign in with the new password.");

    bool isBusy() const { return m_busy; }
    bool isSent() const { return m_sent; }
    std::optional<QString> error() const { return m_messages.error(); }
    std::optional<QString> info() const { return m_messages.info(); }

    AuthFrame* frame() const { return m_frame; }
    AuthMessage* errorBox() const { return m_messages.errorBox(); }
    AuthMessage* infoBox() const { return m_messages.infoBox(); }
    TextField* emailField() const { return m_email; }
    TextField* codeField() const { return m_code; }
    TextField* passwordField() const { return m_password; }
    BusyButton* actionButton() const { return m_action; }

    // "Send code" before a code is sent, "Set new password" after; nothing while one runs.
    void startAction();

private:
    QCoro::Task<> run();
    QCoro::Task<> send();
    QCoro::Task<> reset();
    void setBusy(bool busy);
    void refreshStep();

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    AuthFrame* m_frame = nullptr;
    AuthMessages m_messages;
    TextField* m_email = nullptr;
    QWidget* m_second = nullptr;
    TextField* m_code = nullptr;
    TextField* m_password = nullptr;
    BusyButton* m_action = nullptr;
    bool m_sent = false;
    bool m_busy = false;
};

} // namespace vorimo
