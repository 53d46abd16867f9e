/*
 * Takes the six-digit code from the mail, has the server verify it and completes the sign-in.
 * Typing the last digit, submitting the field and pressing Confirm all go through startConfirm()
 * to the confirm() coroutine. resend() asks for another code and restarts a countdown that a
 * one-second timer drives. m_busy, m_resending and m_seconds together decide whether a new code
 * may be requested, and refreshResend() has to run after a change to them. Both coroutines check
 * that the page still exists before touching it after an await.
 */
#include "ui/account/VerifyEmailScreen.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/models/Me.h"
#include "data/util/JsonRead.h"
#include "session/auth/AuthController.h"
#include "session/providers/ClockProvider.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/AccountProviders.h"
#include "ui/account/AccountRules.h"
#include "ui/account/AuthFrame.h"
#include "ui/account/AuthMessage.h"
#include "ui/account/AuthMessages.h"
#include "ui/account/BusyButton.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextField.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/routing/Router.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

// The server's "retryAfter" in whole seconds (a fraction is cut off), 60 without one.
int retryAfterOf(const Json& answer) {
    // The result can be zero or negative, which the countdown treats as no wait: 59.9 gives 59,
    // while -5 stays -5 and lets the button be used at once.
    const std::optional<double> seconds = JsonRead(answer).numberOrNull("retryAfter");
    if (!seconds)
        return 60;
    // Clamped first: a cast of a double outside int's range is undefined.
    return static_cast<int>(std::trunc(std::clamp(*seconds, -1e6, 1e6)));
}

} // namespace

VerifyEmailScreen::VerifyEmailScreen(ProviderContainer& container, Router& router, VerifyEmailArgs args,
                                     QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_args(std::move(args)) {
    setObjectName(QStringLiteral("verifyEmailScreen"));

    auto* body = new QWidget();
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    m_code = new TextField(QString(), body);
    m_code->setAccessibleName(QStringLiteral("Code"));
    m_code->setHint(QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"));
    m_code->editor()->setMaxLength(6);
    m_code->editor()->setAlignment(Qt::AlignHCenter);
    // This only guides the input method, so other characters can still arrive; startConfirm() does
    // the actual check.
    m_code->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
    styleCode();
    form->addWidget(m_code);
    form->addSpacing(18);
    m_confirm = new BusyButton(
        QStringLiteral("Confirm"), [this] { startConfirm(); }, body);
    form->addWidget(m_confirm);
    form->addSpacing(8);
    m_resend = new Button(Button::Kind::Text, QString(), body);
    form->addWidget(m_resend, 0, Qt::AlignHCenter);

    m_frame = new AuthFrame(
        m_args.fromRegister ? QStringLiteral("Almost there") : QStringLiteral("Confirm your email"),
        QStringLiteral("We sent a 6-digit code to ") + m_args.email + QStringLiteral("."),
        {m_messages.errorBox(), m_messages.infoBox(), body},
        [this] {
            // Pops only while this page is on top, as otherwise the call would close a different
            // page. The router is held weakly and may be gone.
            if (m_router && m_router->canPop() && m_router->currentPage() == this)
                m_router->pop();
        },
        m_container.read(clockProvider), this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_frame);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &VerifyEmailScreen::stepCountdown);
    connect(m_resend, &Button::clicked, this, &VerifyEmailScreen::startResend);
    connect(m_code, &TextField::submitted, this, &VerifyEmailScreen::startConfirm);
    // The sixth digit sends the code without a press on Confirm. If the field is also submitted,
    // the second call ends at the m_busy test in startConfirm().
    connect(m_code, &TextField::textChanged, this, [this](const QString& text) {
        if (AccountRules::isSixDigitCode(text))
            startConfirm();
    });
    // The field's theme sets its own font again; the code's look goes on top of it.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, [this] { styleCode(); });
    // Focus given to the page as a whole lands in the code field.
    setFocusProxy(m_code->editor());

    // The code is displayed only when the opener passed one along.
    if (m_args.devCode)
        m_messages.setInfo(QStringLiteral("Test mode (no mail server): your code is ") + *m_args.devCode);
    restartCountdown();
}

void VerifyEmailScreen::styleCode() {
    QFont font = TypeScale::font(TextStyle::HeadlineMedium);
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    m_code->editor()->setFont(font);
    // The spacing follows every digit, the last one too: as much on the left keeps the code centred.
    m_code->editor()->setTextMargins(12, 0, 0, 0);
}

void VerifyEmailScreen::showEvent(QShowEvent* event) {
    // Focus is set on the first show only, so showing the page again later does not move it.
    QWidget::showEvent(event);
    if (m_focused)
        return;
    m_focused = true;
    m_code->editor()->setFocus();
}

void VerifyEmailScreen::restartCountdown() {
    // Starting a running timer begins its interval anew, so the first second of a new countdown is
    // a full one.
    m_timer->start();
    refreshResend();
}

void VerifyEmailScreen::stepCountdown() {
    // The tick that brings the count from 1 to 0 already enables the button; the one after it
    // stops the timer here.
    if (m_seconds <= 0) {
        m_timer->stop();
        return;
    }
    --m_seconds;
    refreshResend();
}

void VerifyEmailScreen::refreshResend() {
    m_resend->setText(m_seconds > 0 ? QStringLiteral("Send again in %1s").arg(m_seconds)
                                    : QStringLiteral("Send a new code"));
    // The label depends on the seconds alone, while the button also waits for a running
    // confirmation or resend. At zero it can therefore read "Send a new code" and still be
    // disabled.
    m_resend->setEnabled(m_seconds <= 0 && !m_busy && !m_resending);
}

void VerifyEmailScreen::setBusy(bool busy) {
    m_busy = busy;
    m_confirm->setBusy(busy);
    m_code->setEnabled(!busy);
    refreshResend();
    // The field has to be enabled again before this, since a disabled widget cannot take focus.
    // The cursor returns to it so the code can be corrected, but not while the page is hidden.
    if (!busy && isVisible())
        m_code->editor()->setFocus();
}

void VerifyEmailScreen::startConfirm() {
    if (m_busy)
        return;
    // An incomplete code is answered on the spot and no request is sent.
    if (!AccountRules::isSixDigitCode(m_code->text())) {
        m_messages.setError(kEnterCode);
        return;
    }
    startDetached(confirm());
}

void VerifyEmailScreen::startResend() {
    // Repeats the conditions that disable the button, so a direct call obeys them as well.
    if (m_busy || m_resending || m_seconds > 0)
        return;
    startDetached(resend());
}

QCoro::Task<> VerifyEmailScreen::confirm() {
    const QString code = AccountRules::digitsOnly(m_code->text());
    setBusy(true);
    m_messages.setError(std::nullopt);
    // The page may be destroyed during any await below. What is needed afterwards is therefore
    // held in locals, and `self` tells whether members may still be used.
    QPointer<VerifyEmailScreen> self(this);
    const std::shared_ptr<AccountApi> api = m_container.read(publicAccountApiProvider);
    const std::shared_ptr<Haptics> haptics = m_container.read(hapticsProvider);
    AuthController& auth = m_container.notifier(authControllerProvider);
    QPointer<Router> router = m_router;
    // A copy, because the email and password are needed again after the first await, when m_args
    // may be gone.
    const VerifyEmailArgs args = m_args;
    bool signedIn = false;
    // Holds an unexpected exception until the page has been unlocked; it is rethrown at the end.
    std::exception_ptr other;
    try {
        QCoro::Task<AuthAnswer> call = api->verifyEmail(args.email, code);
        const AuthAnswer answer = co_await std::move(call);
        // An answer without a sign-in is turned into an ApiException, so it takes the same path as
        // a refusal: haptic, message, unlocked form.
        if (!answer.signedIn())
            throw ApiException(kNotSignedIn);
        const Me me = Me::fromJson(answer.me.value_or(Json::object()));
        QCoro::Task<> complete = auth.completeServerSignIn(me, *answer.token, args.email, args.password);
        co_await std::move(complete);
        // Set only after the sign-in has been completed, so a failure in that step also leaves the
        // page open.
        signedIn = true;
    } catch (const ApiException& e) {
        // The haptic needs nothing from the page, so it comes before the test of `self`.
        haptics->mediumImpact();
        if (self)
            m_messages.setError(e.message());
    } catch (const std::exception& e) {
        // Finishing the sign-in can fail on the device (its keychain): said here, not lost.
        if (self)
            m_messages.setError(describeError(e));
        other = std::current_exception();
    } catch (...) {
        other = std::current_exception();
    }
    if (signedIn) {
        // Nothing to go back to: this page and the ones that led here close, leaving the first
        // page, which follows the signed-in state.
        if (self && router)
            while (router->canPop())
                router->pop();
    } else if (self) {
        // Only a failed attempt unlocks the form. After a success it stays busy, so no second code
        // can be sent while the pages close.
        setBusy(false);
    }
    if (other)
        std::rethrow_exception(other);
}

QCoro::Task<> VerifyEmailScreen::resend() {
    // Set before the request so that a second press is stopped. The code field stays enabled, and
    // a code can still be confirmed meanwhile.
    m_resending = true;
    refreshResend();
    QPointer<VerifyEmailScreen> self(this);
    const std::shared_ptr<AccountApi> api = m_container.read(publicAccountApiProvider);
    std::exception_ptr other;
    try {
        QCoro::Task<Json> call = api->resendCode(m_args.email);
        const Json answer = co_await std::move(call);
        // Checked before any state changes: a refused resend leaves the countdown at zero, and
        // another try is possible straight away.
        AccountApi::ensureAccepted(answer);
        if (self) {
            // The new wait must be in place before restartCountdown(), which shows it immediately.
            m_seconds = retryAfterOf(answer);
            const std::optional<QString> devCode = JsonRead(answer).strOrNull("devCode");
            m_messages.setInfo(devCode ? QStringLiteral("Test mode: your code is ") + *devCode
                                       : QStringLiteral("A new code is on its way."));
            restartCountdown();
        }
    } catch (const ApiException& e) {
        if (self)
            m_messages.setError(e.message());
    } catch (...) {
        other = std::current_exception();
    }
    if (self) {
        // Cleared after success and failure alike, and followed by a refresh, because the one in
        // restartCountdown() ran while m_resending was still true.
        m_resending = false;
        refreshResend();
    }
    // Rethrown last, once the button is usable again, so the detached task still receives the
    // failure.
    if (other)
        std::rethrow_exception(other);
}

} // namespace vorimo
