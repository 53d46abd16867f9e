/*
 * Asks for the password in a sheet and resumes the core connection with it. The button and the
 * field's submit signal both reach resume(), which starts run() as a detached task. run() awaits
 * the connection's notifier, then shows a failure in the sheet or closes the overlay with true.
 * showResumeSheet waits for that overlay and turns its answer into a plain bool.
 */
#include "ui/recon/ResumeSheet.h"

#include "data/errors/DescribeError.h"
#include "session/auth/AuthController.h"
#include "session/auth/CoreConnectionController.h"
#include "session/reporting/DetachedTask.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/theme/Icon.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace vorimo {

QString ResumeSheet::message(const QString& userName) {
    return QStringLiteral("Your sync session with the Vorimo server has ended. Enter the password of ") +
           userName + QStringLiteral(" to continue.");
}

ResumeSheet::ResumeSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    const AuthState auth = container.read(authControllerProvider);
    // Without a signed-in user there is no session to read, so the name is empty.
    const QString user = auth.signedIn() ? auth.signedIn()->session.user : QString();
    m_frame = new SheetFrame(QStringLiteral("Resume syncing"), message(user), Icon::named("lock_open"));
    // A failure is heard as it shows.
    m_error = new ErrorLine;
    m_error->setContentsMargins(0, 0, 0, 12);
    m_frame->addChild(m_error);
    m_password = new TextField(QStringLiteral("Password"));
    m_password->setLeadingIcon(Icon::named("lock_outline"));
    m_password->setPassword(true);
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_frame->addChild(m_password);
    m_button = new SaveButton(QStringLiteral("Resume syncing"), Icon::named("lock_open"));
    m_frame->addChild(m_button);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_frame);
    connect(m_button, &SaveButton::pressed, this, &ResumeSheet::resume);
    connect(m_password, &TextField::submitted, this, &ResumeSheet::resume);
}

TextLabel* ResumeSheet::errorLabel() const {
    return m_error->label();
}

void ResumeSheet::resume() {
    // Ignores a second press or submit while an attempt is under way. A QCoro task runs at once up
    // to its first suspension, so run() has set m_busy before control returns to the event loop.
    if (m_busy)
        return;
    startDetached(run());
}

QCoro::Task<> ResumeSheet::run() {
    // The sheet can be destroyed during the await below; this pointer then becomes null, which
    // tells the code after it to leave the members alone.
    QPointer<ResumeSheet> self(this);
    ProviderContainer* container = &m_container;
    m_busy = true;
    m_button->setBusy(true);
    m_error->setMessage(QString());
    const QString password = m_password->text();
    std::exception_ptr failure;
    std::exception_ptr programmingError;
    try {
        QCoro::Task<> resuming = container->notifier(coreConnectionProvider).resume(password);
        co_await std::move(resuming);
    } catch (const std::logic_error&) {
        // Logic errors are kept apart from ordinary failures: they are not shown in the sheet but
        // rethrown at the end.
        programmingError = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // A null self gives a null overlay, so the check below also guards the use of m_error. A sheet
    // whose overlay has already closed is neither given a message nor closed twice.
    Overlay* overlay = self ? Overlay::of(self) : nullptr;
    if (!programmingError && overlay && overlay->isOpen()) {
        if (failure) {
            m_error->setMessage(describeError(failure));
        } else {
            overlay->close(true);
        }
    }
    // Busy ends however the resume ended; a programming error then goes on to the reporter.
    if (self) {
        m_busy = false;
        m_button->setBusy(false);
    }
    // Rethrown last, so the button is usable again before the exception leaves the coroutine.
    if (programmingError)
        std::rethrow_exception(programmingError);
}

QCoro::Task<bool> showResumeSheet(QWidget* context, ProviderContainer& container) {
    auto* sheet = new ResumeSheet(container);
    OverlayOptions options;
    options.focus = sheet->passwordField()->editor();
    QCoro::Task<std::optional<bool>> shown = showSheet<bool>(context, sheet, options);
    // The answer is empty when the sheet ends without a result, and that counts as not resumed.
    const std::optional<bool> answer = co_await std::move(shown);
    co_return answer.value_or(false);
}

} // namespace vorimo
