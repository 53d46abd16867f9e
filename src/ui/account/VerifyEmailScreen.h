#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/account/AccountScreens.h"
#include "ui/account/AuthMessages.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;

namespace vorimo {

class AuthFrame;
class AuthMessage;
class BusyButton;
class Button;
class Router;
class TextField;

// Asks for the six-digit code the server e-mailed and, once it is confirmed, finishes the
// sign-in with the password typed before; the router then takes the user in and no account page
// stays behind. Six digits in the field confirm by themselves. A new code can be asked for once
// the countdown (60 seconds at first, then the server's "retryAfter") has run out. A confirmation
// or a request for a new code while one runs sends nothing.
class VerifyEmailScreen final : public QWidget {
    Q_OBJECT

public:
    VerifyEmailScreen(ProviderContainer& container, Router& router, VerifyEmailArgs args,
                      QWidget* parent = nullptr);

    static inline const QString kNotSignedIn =
        QStringLiteral("The server did not sign you in. Try signing in again.");
    static inline const QString kEnterCode = QStringLiteral("Enter the 6-digit code from the email.");

    const VerifyEmailArgs& args() const { return m_args; }
    bool isBusy() const { return m_busy; }
    bool isResending() const { return m_resending; }
    int secondsLeft() const { return m_seconds; }
    std::optional<QString> error() const { return m_messages.error(); }
    std::optional<QString> info() const { return m_messages.info(); }

    AuthFrame* frame() const { return m_frame; }
    AuthMessage* errorBox() const { return m_messages.errorBox(); }
    AuthMessage* infoBox() const { return m_messages.infoBox(); }
    TextField* codeField() const { return m_code; }
    BusyButton* confirmButton() const { return m_confirm; }
    Button* resendButton() const { return m_resend; }
    QTimer* countdownTimer() const { return m_timer; }

    void startConfirm();
    void startResend();
    // One second of the countdown: what the timer runs each second.
    void stepCountdown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> confirm();
    QCoro::Task<> resend();
    void restartCountdown();
    void setBusy(bool busy);
    void refreshResend();
    void styleCode();

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    VerifyEmailArgs m_args;
    AuthFrame* m_frame = nullptr;
    AuthMessages m_messages;
    TextField* m_code = nullptr;
    BusyButton* m_confirm = nullptr;
    Button* m_resend = nullptr;
    QTimer* m_timer = nullptr;
    int m_seconds = 60;
    bool m_busy = false;
    bool m_resending = false;
    bool m_focused = false;
};

} // namespace vorimo
