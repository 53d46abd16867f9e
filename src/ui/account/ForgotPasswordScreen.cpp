/*
 * Resets a password with one button whose meaning depends on m_sent: run awaits send until a code
 * has gone out and reset from then on. Both throw an ApiException for input they reject, and run
 * puts its message in the error box; other exceptions are passed on once the busy state is
 * cleared. refreshStep derives texts, visibility and enabled states from m_sent and m_busy, so it
 * has to run after a change to either. m_sent goes from false to true and is not set back. After
 * an await the members are used only while a QPointer still holds the page.
 */
#include "ui/account/ForgotPasswordScreen.h"

#include "data/errors/ApiException.h"
#include "data/util/JsonRead.h"
#include "session/providers/ClockProvider.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/AccountProviders.h"
#include "ui/account/AccountRules.h"
#include "ui/account/AuthFrame.h"
#include "ui/account/AuthMessage.h"
#include "ui/account/AuthMessages.h"
#include "ui/account/BusyButton.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/routing/Router.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace vorimo {

ForgotPasswordScreen::ForgotPasswordScreen(ProviderContainer& container, Router& router, const QString& email,
                                           QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router) {
    setObjectName(QStringLiteral("forgotPasswordScreen"));

    auto* body = new QWidget();
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    m_email = new TextField(QStringLiteral("Email"), body);
    m_email->setLeadingIcon(Icon::named("alternate_email"));
    m_email->setAccessibleName(QStringLiteral("Email"));
    m_email->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                           Qt::ImhNoPredictiveText);
    m_email->setText(email);
    form->addWidget(m_email);

    // The code and the new password share one container, so a single setVisible shows or hides
    // them together with the 12 px above them.
    m_second = new QWidget(body);
    auto* second = new QVBoxLayout(m_second);
    second->setContentsMargins(0, 12, 0, 0);
    second->setSpacing(12);
    m_code = new TextField(QStringLiteral("Code"), m_second);
    m_code->setLeadingIcon(Icon::named("pin"));
    m_code->setAccessibleName(QStringLiteral("Code"));
    m_code->editor()->setMaxLength(6);
    // A hint guides the input method but does not stop letters typed on a keyboard, so reset
    // filters the text again.
    m_code->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
    second->addWidget(m_code);
    m_password = new TextField(QStringLiteral("New password"), m_second);
    m_password->setLeadingIcon(Icon::named("lock_outline"));
    m_password->setAccessibleName(QStringLiteral("New password"));
    // Hidden, without an eye of its own.
    m_password->setPassword(true, false);
    m_password->editor()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                              Qt::ImhNoAutoUppercase);
    second->addWidget(m_password);
    form->addWidget(m_second);
    form->addSpacing(20);
    m_action = new BusyButton(
        QStringLiteral("Send code"), [this] { startAction(); }, body);
    form->addWidget(m_action);

    m_frame = new AuthFrame(
        QStringLiteral("Reset your password"), QStringLiteral("We'll email you a code to set a new one."),
        {m_messages.errorBox(), m_messages.infoBox(), body},
        [this] {
            // Pops only while this page is the current one; otherwise the pop would close a
            // different page.
            if (m_router && m_router->canPop() && m_router->currentPage() == this)
                m_router->pop();
        },
        m_container.read(clockProvider), this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_frame);

    for (TextField* f : {m_email, m_code, m_password})
        connect(f, &TextField::submitted, this, &ForgotPasswordScreen::startAction);
    // Focus given to the page as a whole lands in the address field.
    setFocusProxy(m_email->editor());
    // Brings the new page into its first step, with the code and the new password hidden.
    refreshStep();
}

// Safe to call repeatedly, since it sets each state from the two flags and toggles nothing.
void ForgotPasswordScreen::refreshStep() {
    m_second->setVisible(m_sent);
    // Once a code is sent the address stays as it was sent.
    m_email->setEnabled(!m_busy && !m_sent);
    m_code->setEnabled(!m_busy);
    m_password->setEnabled(!m_busy);
    m_action->button()->setText(m_sent ? QStringLiteral("Set new password") : QStringLiteral("Send code"));
    m_frame->subtitleLabel()->setText(m_sent ? QStringLiteral("Enter the code and choose a new password.")
                                             : QStringLiteral("We'll email you a code to set a new one."));
}

// Goes through refreshStep because the fields are locked while an action runs. When it ends the
// code and the password open again, but the address does so only if no code was sent.
void ForgotPasswordScreen::setBusy(bool busy) {
    m_busy = busy;
    m_action->setBusy(busy);
    refreshStep();
}

void ForgotPasswordScreen::startAction() {
    if (m_busy)
        return;
    // The task runs at once up to its first suspension, so run has set m_busy before another press
    // can arrive.
    startDetached(run());
}

QCoro::Task<> ForgotPasswordScreen::run() {
    setBusy(true);
    // Removes the last attempt's error before the new one starts. The info box is left alone, so
    // the note about the sent code stays during the second step.
    m_messages.setError(std::nullopt);
    QPointer<ForgotPasswordScreen> self(this);
    // Holds an exception that is not an ApiException until the busy state has been cleared;
    // rethrowing it from the handler would leave the page locked.
    std::exception_ptr other;
    try {
        if (m_sent) {
            QCoro::Task<> action = reset();
            co_await std::move(action);
        } else {
            QCoro::Task<> action = send();
            co_await std::move(action);
        }
    } catch (const ApiException& e) {
        if (self)
            m_messages.setError(e.message());
    } catch (...) {
        other = std::current_exception();
    }
    if (self)
        setBusy(false);
    // Stands outside the test of self, so the exception is passed on even when the page is gone.
    if (other)
        std::rethrow_exception(other);
}

QCoro::Task<> ForgotPasswordScreen::send() {
    // The trimmed copy serves both the request and the note below, so the note names the address
    // that was sent. Spaces alone count as empty.
    const QString email = m_email->text().trimmed();
    if (email.isEmpty())
        throw ApiException(QStringLiteral("Enter your email address."));
    QPointer<ForgotPasswordScreen> self(this);
    // The local shared_ptr keeps the API object alive while the call is awaited, even if the page
    // goes away.
    const std::shared_ptr<AccountApi> api = m_container.read(publicAccountApiProvider);
    QCoro::Task<Json> call = api->forgotPassword(email);
    const Json answer = co_await std::move(call);
    AccountApi::ensureAccepted(answer);
    if (self) {
        // Set before refreshStep, which reads it to reveal the second step. From here on the
        // button runs reset.
        m_sent = true;
        // An answer with a devCode puts the code itself on the page. Without one the wording is
        // conditional and does not say whether the address has an account.
        const std::optional<QString> devCode = JsonRead(answer).strOrNull("devCode");
        m_messages.setInfo(devCode ? QStringLiteral("Test mode (no mail server): your code is ") + *devCode
                                   : QStringLiteral("If ") + email +
                                         QStringLiteral(" has an account, a code is on its way."));
        refreshStep();
        m_code->editor()->setFocus();
    }
}

QCoro::Task<> ForgotPasswordScreen::reset() {
    // Filtered before it is measured, so only what remains has to come to six characters. This and
    // the password check run before any request, and the first to fail is the one reported.
    const QString code = AccountRules::digitsOnly(m_code->text());
    if (code.size() != 6)
        throw ApiException(QStringLiteral("Enter the 6-digit code from the email."));
    // Taken as typed, without trimming, so spaces at either end are part of the password.
    const QString password = m_password->text();
    if (!AccountRules::isStrongPassword(password))
        throw ApiException(QStringLiteral("Use at least 8 characters, with letters and numbers."));
    QPointer<ForgotPasswordScreen> self(this);
    const std::shared_ptr<AccountApi> api = m_container.read(publicAccountApiProvider);
    // Trimmed as in send, and the field has been locked since then, so both requests carry the
    // same address.
    QCoro::Task<Json> call = api->resetPassword(m_email->text().trimmed(), code, password);
    const Json answer = co_await std::move(call);
    AccountApi::ensureAccepted(answer);
    if (self) {
        // On the window's toast layer: it stays on the sign-in screen this page returns to.
        showToast(this, kChanged);
        // The user may have left or opened another page during the call, and an unconditional pop
        // would then close the wrong one.
        if (m_router && m_router->canPop() && m_router->currentPage() == this)
            m_router->pop();
    }
}

} // namespace vorimo
