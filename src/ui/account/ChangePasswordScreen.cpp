/*
 * Builds the password form once in the constructor, then lets two things drive it: the current
 * user, read through meProvider, picks the forced or the voluntary layout, and the user's presses
 * start coroutines that call AuthController. A save goes through startSave, which turns it away
 * while one runs or a field fails its check, and then through save, which awaits the controller,
 * toasts and navigates. Sign-out has its own flag, so neither action blocks the other. The screen
 * may be destroyed while a coroutine waits, so after an await its members are used only behind a
 * QPointer check.
 */
#include "ui/account/ChangePasswordScreen.h"

#include "data/errors/DescribeError.h"
#include "session/auth/AuthController.h"
#include "session/auth/SessionProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/account/BusyButton.h"
#include "ui/account/CenteredBox.h"
#include "ui/account/NewPasswordRule.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/IconView.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/routing/Router.h"
#include "ui/theme/ColorMath.h"
#include "ui/views/AppCard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace vorimo {
namespace {

// The forced mode's notice: a card in the primary container at 50 % holding a shield and the text.
AppCard* makeNoticeCard() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconView(Icon::outlined("shield"), &ColorScheme::primary, 24, 24, content), 0,
                   Qt::AlignTop);
    auto* text = new TextLabel(ChangePasswordScreen::kForcedNotice, TextStyle::BodyMedium, content);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* card = new AppCard(content, QMargins(18, 18, 18, 18));
    card->setColorOf([](const Theme& theme) {
        // A scheme with a zero primaryContainer falls back to primary, because a zero QRgb is
        // black with no alpha and would give the card no tint of its own.
        const QRgb container =
            theme.scheme.primaryContainer ? theme.scheme.primaryContainer : theme.scheme.primary;
        return withOpacity(theme.color(container), 0.5);
    });
    card->setAccessibleName(ChangePasswordScreen::kForcedNotice);
    return card;
}

} // namespace

ChangePasswordScreen::ChangePasswordScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router) {
    setObjectName(QStringLiteral("changePasswordScreen"));
    setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_topBar = new TopBar(QStringLiteral("Change password"), this);
    m_signOut = new Button(Button::Kind::Text, QStringLiteral("Sign out"), m_topBar);
    m_topBar->addAction(m_signOut);
    page->addWidget(m_topBar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget();
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(0);

    m_notice = makeNoticeCard();
    form->addWidget(m_notice);
    // The gap is a widget and not layout spacing, because applyMode has to hide it together with
    // the notice. Plain spacing would leave 18 px of empty room above the first field in the
    // voluntary mode.
    m_noticeGap = new QWidget(body);
    m_noticeGap->setFixedHeight(18);
    form->addWidget(m_noticeGap);

    m_current = new TextField(QStringLiteral("Current password"), body);
    m_current->setLeadingIcon(Icon::named("lock_outline"));
    m_current->setPassword(true);
    m_current->eyeButton()->setIcon(Icon::named("visibility"));
    m_current->setAccessibleName(QStringLiteral("Current password"));
    form->addWidget(m_current);
    form->addSpacing(14);
    m_new = new TextField(QStringLiteral("New password"), body);
    m_new->setLeadingIcon(Icon::named("key"));
    m_new->setHelperText(QStringLiteral("At least 8 characters, with letters and numbers"));
    // Hidden by the current password's eye, which shows or hides all three.
    m_new->setPassword(true, false);
    m_new->setAccessibleName(QStringLiteral("New password"));
    form->addWidget(m_new);
    form->addSpacing(14);
    m_confirm = new TextField(QStringLiteral("Confirm new password"), body);
    m_confirm->setLeadingIcon(Icon::named("key"));
    m_confirm->setPassword(true, false);
    m_confirm->setAccessibleName(QStringLiteral("Confirm new password"));
    // A check returns the message to show, or an empty string when the text passes. This one reads
    // the current password at the moment it runs, so its result depends on both fields.
    m_new->setCheck([this](const QString& text) {
        return newPasswordProblem(text, m_current->text()).value_or(QString());
    });
    // Tests equality and nothing else, so two empty fields match here. Whether the password itself
    // is acceptable is left to the check on m_new.
    m_confirm->setCheck([this](const QString& text) {
        return text == m_new->text() ? QString() : QStringLiteral("The passwords do not match");
    });
    form->addWidget(m_confirm);
    form->addSpacing(24);
    m_save = new BusyButton(
        QStringLiteral("Save password"), [this] { startSave(); }, body);
    form->addWidget(m_save);
    form->addStretch(1);

    auto* centred = new QWidget();
    auto* centring = new QVBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    // The form stops growing at 520 px: a box 800 px wide gives it 520, one 400 px wide gives it
    // all 400.
    centring->addWidget(new CenteredBox(body, 520, centred));
    centring->addStretch(1);
    scroll->setWidget(centred);
    page->addWidget(scroll, 1);

    connect(m_topBar, &TopBar::backRequested, this, [this] {
        if (m_router && m_router->canPop())
            m_router->pop();
    });
    connect(m_signOut, &Button::clicked, this, &ChangePasswordScreen::startSignOut);
    // One eye shows or hides all three fields.
    connect(m_current, &TextField::textVisibilityChanged, this,
            [this](bool visible) { setObscured(!visible); });
    // Enter in any of the three fields saves, as the button does.
    for (TextField* field : {m_current, m_new, m_confirm})
        connect(field, &TextField::submitted, this, &ChangePasswordScreen::startSave);
    // The callback ignores the values it is handed and lets applyMode read the provider again, so
    // the first layout and later changes take the same path.
    m_meSubscription = m_container.listen(
        meProvider, [this](const std::optional<Me>&, const std::optional<Me>&) { applyMode(); });
    // Sets the first layout directly, without relying on listen to call back for the present
    // value.
    applyMode();
}

void ChangePasswordScreen::applyMode() {
    const std::optional<Me> me = m_container.read(meProvider);
    // Without a current user the screen counts as voluntary: the back arrow shows, and the notice
    // and "Sign out" are hidden.
    m_forced = me && me->mustChangePassword;
    m_topBar->setBackVisible(!m_forced);
    m_signOut->setVisible(m_forced);
    m_notice->setVisible(m_forced);
    m_noticeGap->setVisible(m_forced);
}

// Leaves the text of m_current alone, since this runs in answer to that field's own visibility
// change. Only the two fields without an eye have to follow.
void ChangePasswordScreen::setObscured(bool obscured) {
    m_new->setTextVisible(!obscured);
    m_confirm->setTextVisible(!obscured);
    // The eye shows an open eye while the fields are hidden, a struck-out one while they show.
    m_current->eyeButton()->setIcon(Icon::named(obscured ? "visibility" : "visibility_off"));
}

bool ChangePasswordScreen::validate() {
    // Both results are stored before they are combined. Writing the two calls on either side of &&
    // would skip the second when the first fails, and a mismatch would stay unmarked until the new
    // password was accepted.
    const bool fresh = m_new->validate();
    const bool matches = m_confirm->validate();
    return fresh && matches;
}

void ChangePasswordScreen::startSave() {
    if (m_busy)
        return;
    if (!validate()) {
        // To the first field with a message, where a screen reader reads it with its label.
        FocusLanding::focusFirstInvalid(this);
        return;
    }
    // A QCoro task runs at once up to its first suspension, so save has already set m_busy when
    // this returns, and a second Enter is stopped by the test at the top.
    startDetached(save());
}

void ChangePasswordScreen::startSignOut() {
    if (m_signingOut)
        return;
    // Cleared in signOut once the attempt has ended, whether it succeeded or failed.
    m_signingOut = true;
    startDetached(signOut());
}

QCoro::Task<> ChangePasswordScreen::signOut() {
    QPointer<ChangePasswordScreen> self(this);
    AuthController& auth = m_container.notifier(authControllerProvider);
    // A sign-out the device cannot finish keeps the user here, told why; the next press tries again.
    std::exception_ptr failure;
    // Kept apart from failure: a logic_error is passed on to the caller, while other standard
    // exceptions become a toast. Its handler must stand first, because logic_error derives from
    // std::exception and the general handler would take it too.
    std::exception_ptr programmingError;
    try {
        QCoro::Task<> leaving = auth.signOut();
        co_await std::move(leaving);
    } catch (const std::logic_error&) {
        programmingError = std::current_exception();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // The screen may have gone while the sign-out ran; in that case a failure is dropped without a
    // toast.
    if (self) {
        m_signingOut = false;
        if (failure)
            toast(describeError(failure), true);
    }
    // Rethrown only after m_signingOut is cleared, so the button works again, and outside the test
    // of self, so the error is passed on even if the screen is gone.
    if (programmingError)
        std::rethrow_exception(programmingError);
}

void ChangePasswordScreen::toast(const QString& message, bool error) {
    showToast(this, message, error);
    emit toastRaised(message, error);
}

QCoro::Task<> ChangePasswordScreen::save() {
    m_busy = true;
    m_save->setBusy(true);
    // Both texts are copied into the coroutine before it suspends, so edits made during the call,
    // or the loss of the fields, cannot change what is sent.
    const QString current = m_current->text();
    const QString next = m_new->text();
    QPointer<ChangePasswordScreen> self(this);
    AuthController& auth = m_container.notifier(authControllerProvider);
    try {
        QCoro::Task<> call = auth.changePassword(current, next);
        co_await std::move(call);
        if (self) {
            // Raised before the navigation, because the toast starts from this widget and leaving
            // the page may destroy it.
            toast(QStringLiteral("Password changed."), false);
            if (m_router) {
                // The way out depends on the router and not on m_forced: a page that was pushed
                // pops, and one with nothing to pop to goes to "/home".
                if (m_router->canPop())
                    m_router->pop();
                else
                    m_router->go(QStringLiteral("/home"));
            }
        }
    } catch (const std::exception& e) {
        if (self)
            toast(describeError(e), true);
    }
    // Tested again and not carried over from the check above, since the pop or go may have
    // destroyed the screen in between.
    if (self) {
        m_busy = false;
        m_save->setBusy(false);
    }
}

} // namespace vorimo
