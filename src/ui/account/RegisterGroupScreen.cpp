/*
 * Builds the form that registers a new group and carries the registration through. startSubmit()
 * is the one way in, for Enter in a field and for the button; it returns while a run is under way
 * or a check fails, and otherwise detaches submit(). That coroutine locks the form, sends the
 * fields and then follows the answer: signed in, an address still to be verified, or an error. It
 * unlocks the form at the end unless a sign-in is taking the user away from the page.
 */
#include "ui/account/RegisterGroupScreen.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/models/Me.h"
#include "session/auth/AuthController.h"
#include "session/providers/ClockProvider.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/AccountProviders.h"
#include "ui/account/AccountRules.h"
#include "ui/account/AccountScreens.h"
#include "ui/account/AuthFrame.h"
#include "ui/account/AuthMessage.h"
#include "ui/account/BusyButton.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextField.h"
#include "ui/routing/Router.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace vorimo {
namespace {

TextField* field(const QString& label, const char* icon, QWidget* parent) {
    auto* f = new TextField(label, parent);
    f->setLeadingIcon(Icon::named(icon));
    f->setAccessibleName(label);
    return f;
}

// Spaces alone count as nothing typed, so an optional field is sent as absent and not as an empty
// string.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

RegisterGroupScreen::RegisterGroupScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router) {
    setObjectName(QStringLiteral("registerGroupScreen"));
    m_error = new AuthMessage(false);

    auto* body = new QWidget();
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    // Words are not capitalised for the user: what is typed is what is sent (trimmed).
    m_groupName = field(QStringLiteral("Group name"), "groups", body);
    m_groupName->setHint(QStringLiteral("e.g. Umoja Women Group"));
    m_name = field(QStringLiteral("Your name"), "person", body);
    m_email = field(QStringLiteral("Email"), "alternate_email", body);
    m_email->setHelperText(QStringLiteral("You sign in with it; you become the group's administrator."));
    m_email->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                           Qt::ImhNoPredictiveText);
    m_phone = field(QStringLiteral("Phone (optional)"), "phone", body);
    m_phone->editor()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_password = field(QStringLiteral("Password"), "lock_outline", body);
    m_password->setPassword(true);
    m_password->setHelperText(QStringLiteral("At least 8 characters, letters and numbers"));
    // Sets the icon for the hidden text the field starts with; the handler connected further down
    // runs only when the visibility changes.
    m_password->eyeButton()->setIcon(Icon::named("visibility"));
    m_country = field(QStringLiteral("Country"), "public", body);
    m_country->setText(QStringLiteral("Kenya"));
    m_groupName->setCheck([](const QString& text) {
        return text.trimmed().size() >= 3 ? QString() : QStringLiteral("Enter your group's name");
    });
    m_name->setCheck([](const QString& text) {
        return text.trimmed().isEmpty() ? QStringLiteral("Enter your name") : QString();
    });
    m_email->setCheck([](const QString& text) {
        return AccountRules::isEmailAddress(text.trimmed()) ? QString()
                                                            : QStringLiteral("Enter a valid email");
    });
    // Tested as typed, without trimming, because submit() sends the password untrimmed too.
    m_password->setCheck([](const QString& text) {
        return AccountRules::isStrongPassword(text)
                   ? QString()
                   : QStringLiteral("Use 8+ characters with letters and numbers");
    });
    // The phone and the country get no check above, so both may stay empty. Enter submits from
    // whichever field has the focus.
    for (TextField* f : {m_groupName, m_name, m_email, m_phone, m_password, m_country}) {
        form->addWidget(f);
        connect(f, &TextField::submitted, this, &RegisterGroupScreen::startSubmit);
    }
    // The layout already puts 12 between two widgets, so the space is written as the wanted gap
    // less that: 8 more make 20.
    form->addSpacing(20 - 12);
    m_create = new BusyButton(
        QStringLiteral("Create my group"), [this] { startSubmit(); }, body);
    form->addWidget(m_create);
    form->addSpacing(8 - 12);
    m_signIn = new Button(Button::Kind::Text, QStringLiteral("Already registered? Sign in"), body);
    form->addWidget(m_signIn, 0, Qt::AlignHCenter);

    m_frame = new AuthFrame(
        QStringLiteral("Register your group"),
        QStringLiteral("Your group gets its own group rules, interest rates and settings, "
                       "ready to use."),
        {m_error, body}, [this] { goBack(); }, m_container.read(clockProvider), this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_frame);

    connect(m_password, &TextField::textVisibilityChanged, this, [this](bool visible) {
        // An open eye while the text is hidden, a struck-out one while it shows.
        m_password->eyeButton()->setIcon(Icon::named(visible ? "visibility_off" : "visibility"));
    });
    connect(m_signIn, &Button::clicked, this, [this] {
        if (!m_busy)
            goBack();
    });
    setFocusProxy(m_groupName->editor());
}

std::optional<QString> RegisterGroupScreen::error() const {
    return m_error->message();
}

void RegisterGroupScreen::goBack() {
    // Pops only while this page is the current one; otherwise the call would close a page lying
    // above it.
    if (m_router && m_router->canPop() && m_router->currentPage() == this)
        m_router->pop();
}

bool RegisterGroupScreen::validate() {
    bool ok = m_groupName->validate();
    // Each call stands to the left of &&, so it runs even when an earlier field has failed and all
    // four are checked in one go. With the operands swapped, checking would stop at the first
    // failure.
    ok = m_name->validate() && ok;
    ok = m_email->validate() && ok;
    ok = m_password->validate() && ok;
    return ok;
}

void RegisterGroupScreen::setBusy(bool busy) {
    m_busy = busy;
    m_create->setBusy(busy);
    for (TextField* f : {m_groupName, m_name, m_email, m_phone, m_password, m_country})
        f->setEnabled(!busy);
    m_signIn->setEnabled(!busy);
}

void RegisterGroupScreen::setError(const std::optional<QString>& error) {
    m_error->setMessage(error);
}

void RegisterGroupScreen::startSubmit() {
    // The busy test comes first, so Enter during a run does not check the fields again. submit()
    // sets the flag before its first await, which closes the gap for a second press.
    if (m_busy || !validate())
        return;
    startDetached(submit());
}

QCoro::Task<> RegisterGroupScreen::submit() {
    // The focus is dropped before setBusy() disables the fields: when a focused widget is
    // disabled, Qt moves the focus on to the next one that accepts it.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    setBusy(true);
    setError(std::nullopt);
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    QPointer<RegisterGroupScreen> self(this);
    // The page may be gone once a step has been awaited: nothing after one reads its members.
    ProviderContainer* container = &m_container;
    const std::shared_ptr<AccountApi> api = m_container.read(publicAccountApiProvider);
    AuthController& auth = m_container.notifier(authControllerProvider);
    // Set once the router takes over (a sign-in): this page is going, it does nothing more.
    bool handedOver = false;
    try {
        QCoro::Task<AuthAnswer> call =
            api->registerGroup(m_groupName->text().trimmed(), m_name->text().trimmed(), email, password,
                               trimmedOrNone(m_phone->text()), trimmedOrNone(m_country->text()));
        const AuthAnswer answer = co_await std::move(call);
        // The page was closed while the server was answering; the answer is dropped and no sign-in
        // follows from it.
        if (!self) {
            handedOver = true;
        } else if (answer.signedIn()) {
            // The new signed-in state takes the user in through the router's redirect.
            const Me me = Me::fromJson(answer.me.value_or(Json::object()));
            QCoro::Task<> complete = auth.completeServerSignIn(me, *answer.token, email, password);
            co_await std::move(complete);
            // Reached only when the sign-in was completed. If that step throws, the flag stays
            // false, and the form shows the error and unlocks.
            handedOver = true;
        } else if (answer.pendingEmail && m_router) {
            VerifyEmailArgs args;
            args.email = *answer.pendingEmail;
            args.password = password;
            args.devCode = answer.devCode;
            args.fromRegister = true;
            const std::shared_ptr<AccountScreens> screens = m_container.read(accountScreensProvider);
            // Busy until the verification page closes.
            QCoro::Task<> page = m_router->pushPage(screens->verifyEmailPage(m_container, *m_router, args));
            co_await std::move(page);
            // Closed by the redirect of a sign-in made there: the router is leaving this page too.
            handedOver = !self || container->read(authControllerProvider).signedIn() != nullptr;
        } else {
            // Neither signed in nor sent on to verification, which includes a pending address when
            // the router is gone. Throwing puts the message through the same handler as a refusal
            // by the server.
            throw ApiException(kNotSignedIn);
        }
    } catch (const ApiException& e) {
        if (self)
            setError(e.message());
    } catch (const std::exception& e) {
        if (self)
            setError(describeError(e));
    }
    // After a hand-over the form stays locked while the page goes away. After an error, or a
    // verification page closed without a sign-in, it unlocks with the typed values still in place
    // for another try.
    if (self && !handedOver)
        setBusy(false);
}

} // namespace vorimo
