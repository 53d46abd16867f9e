/*
 * Builds the sign-in page and runs its three ways in: password, Google and demo. A press goes
 * through a start method, which returns while the page is locked and otherwise detaches a
 * coroutine. The coroutine marks the page busy, clears the banner, awaits the call, then shows a
 * failure and unlocks. The page can be destroyed during an await, so the code after one checks a
 * QPointer before it touches members. The busy flag and the demo role together form the lock,
 * while the error drives the banner, the focus after a refusal and the sizes of the gaps.
 */
#include "ui/account/LoginScreen.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/models/Me.h"
#include "data/util/JsonRead.h"
#include "session/auth/AuthController.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/AccountProviders.h"
#include "session/settings/AppSettingsController.h"
#include "ui/account/AccountScreens.h"
#include "ui/account/CenteredBox.h"
#include "ui/account/DemoButton.h"
#include "ui/account/ErrorBanner.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/platform/GoogleAuthProvider.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/platform/StartupTrace.h"
#include "ui/routing/Router.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"
#include "ui/views/AppWordmark.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A thin line with a caption in its middle.
class CaptionDivider final : public QWidget {
public:
    CaptionDivider(const QString& caption, QWidget* parent)
        : QWidget(parent)
        , m_caption(caption) {
        setFixedHeight(24);
        // The caption is painted by hand and not held by a label, so this name is what a screen
        // reader gets.
        setAccessibleName(caption);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = AppTheme::active();
        QPainter p(this);
        const QFont font = TypeScale::font(12, 500);
        const int text = QFontMetrics(font).horizontalAdvance(m_caption);
        const int mid = height() / 2;
        // Both lines stop 12 short of the caption: at a width of 400 with a caption 100 wide they
        // run from 0 to 138 and from 262 to 400.
        const int left = (width() - text) / 2 - 12;
        const int right = (width() + text) / 2 + 12;
        p.setPen(QPen(theme.divider.color, 1));
        p.drawLine(0, mid, left, mid);
        p.drawLine(right, mid, width(), mid);
        p.setFont(font);
        p.setPen(theme.color(theme.scheme.onSurfaceVariant));
        p.drawText(rect(), Qt::AlignCenter, m_caption);
    }

private:
    QString m_caption;
};

constexpr int kPanelWidth = 480;
// Below the panel where it is a card: as much gradient as beside it on a narrow window.
constexpr int kCardMargin = 24;

// An absent key and a JSON null both give an empty string, so callers need to test only isEmpty().
QString textOf(const Json& data, const char* key) {
    const auto it = data.find(key);
    if (it == data.end() || it->is_null())
        return {};
    return JsonRead::textForm(*it);
}

} // namespace

LoginScreen::LoginScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : GradientPage(parent)
    , m_container(container)
    , m_router(&router) {
    setObjectName(QStringLiteral("loginScreen"));
    QVBoxLayout* col = column();
    // The only stretch of the column: spare height goes here, above the brand, which pushes the
    // panel down to the lower end.
    col->addStretch(1);
    m_topGap = new QWidget(content());
    col->addWidget(m_topGap);

    // The brand block.
    m_brand = new QWidget(content());
    auto* brand = new QVBoxLayout(m_brand);
    brand->setContentsMargins(24, 0, 24, 0);
    brand->setSpacing(0);
    brand->addWidget(new AppWordmark(64, true, m_brand), 0, Qt::AlignHCenter);
    brand->addSpacing(14);
    auto* motto =
        new TextLabel(QStringLiteral("Save together, grow together"), TextStyle::BodyLarge, m_brand);
    motto->setFontOverride(TypeScale::font(15, 600, 0, true));
    motto->setColorOf(TextLabel::fixed(withOpacity(QColor::fromRgba(AppColors::cream), 0.95)));
    motto->setAlignment(Qt::AlignHCenter);
    brand->addWidget(motto);
    brand->addSpacing(6);
    auto* tagline =
        new TextLabel(QStringLiteral("Savings, loans and the merry-go-round of your chama - in your pocket."),
                      TextStyle::BodyMedium, m_brand);
    tagline->setColorOf(TextLabel::fixed(withOpacity(Qt::white, 0.85)));
    tagline->setAlignment(Qt::AlignHCenter);
    tagline->setWordWrap(true);
    brand->addWidget(tagline);
    m_brandBox = new CenteredBox(m_brand, 480, content());
    col->addWidget(m_brandBox);
    m_middleGap = new QWidget(content());
    col->addWidget(m_middleGap);

    // The sign-in panel.
    m_panel = new SheetPanel(28, content());
    m_panel->setObjectName(QStringLiteral("signInPanel"));
    auto* panel = new QVBoxLayout(m_panel);
    m_panelColumn = panel;
    panel->setContentsMargins(24, 28, 24, 24);
    panel->setSpacing(0);
    // Adds a space that can shrink later. The layout owns the item; the list keeps a bare pointer
    // with the full height, from which updateGaps() works out the size each time. Spaces added
    // with addSpacing(), like the 12 between the two fields, are not in the list and keep their
    // size.
    const auto space = [this, panel](int height) {
        auto* item = new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        panel->addSpacerItem(item);
        m_panelSpaces.append({item, height});
    };
    auto* title = new TextLabel(QStringLiteral("Karibu tena \U0001F44B"), TextStyle::HeadlineSmall, m_panel);
    title->setFontOverride(TypeScale::font(24, 800));
    title->setHeading(true);
    panel->addWidget(title);
    space(6);
    auto* intro = new TextLabel(
        QStringLiteral(
            "Sign in with the email your chama treasurer gave you. After the first sign-in it also works "
            "without internet, and your chama syncs in the background."),
        TextStyle::BodyMedium, m_panel);
    intro->setColorOf(TextLabel::onSurfaceVariant());
    intro->setWordWrap(true);
    panel->addWidget(intro);
    space(18);

    m_banner = new ErrorBanner(m_panel);
    panel->addWidget(m_banner);

    m_email = new TextField(QStringLiteral("Email"), m_panel);
    // The screen starts on its first field.
    setFocusProxy(m_email->editor());
    m_email->setHint(kExampleEmail);
    m_email->setAccessibleName(QStringLiteral("Email"));
    m_email->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                           Qt::ImhNoPredictiveText);
    panel->addWidget(m_email);
    panel->addSpacing(12);
    m_password = new TextField(QStringLiteral("Password"), m_panel);
    m_password->setPassword(true);
    m_password->setLeadingIcon(Icon::named("lock_outline"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    panel->addWidget(m_password);

    auto* forgotRow = new QHBoxLayout();
    forgotRow->setContentsMargins(0, 4, 0, 4);
    forgotRow->addStretch(1);
    m_forgot = new Button(Button::Kind::Text, QStringLiteral("Forgot password?"), m_panel);
    forgotRow->addWidget(m_forgot);
    // Takes the button's place when the server offers no reset. applyOptions() shows exactly one
    // of the two, so the row keeps its height either way.
    m_forgotGap = new QWidget(m_panel);
    m_forgotGap->setFixedHeight(m_forgot->sizeHint().height());
    forgotRow->addWidget(m_forgotGap);
    panel->addLayout(forgotRow);

    m_signIn = new Button(Button::Kind::Filled, QStringLiteral("Sign in"), m_panel);
    panel->addWidget(m_signIn);
    space(10);
    m_google = new Button(Button::Kind::Outlined, QStringLiteral("Continue with Google"), m_panel);
    auto* g = new TextLabel(QStringLiteral("G"), TextStyle::TitleMedium, m_google);
    g->setFontOverride(TypeScale::font(18, 800));
    // Mouse events over the letter go to the button beneath it, so a click there counts as a click
    // on the button.
    g->setAttribute(Qt::WA_TransparentForMouseEvents);
    g->move(20, 14);
    panel->addWidget(m_google);
    m_register =
        new Button(Button::Kind::Text, QStringLiteral("New to Vorimo? Register your group"), m_panel);
    panel->addWidget(m_register, 0, Qt::AlignHCenter);
    space(14);
    panel->addWidget(new CaptionDivider(QStringLiteral("or try the demo chama"), m_panel));
    space(14);
    auto* demos = new QHBoxLayout();
    demos->setSpacing(12);
    m_demoTreasurer = new DemoButton(QStringLiteral("As treasurer"), Icon::named("account_balance"),
                                     QColor::fromRgba(AppColors::amber), m_panel);
    m_demoMember =
        new DemoButton(QStringLiteral("As a member"), Icon::named("person"), QColor(0xFF2E7D32), m_panel);
    demos->addWidget(m_demoTreasurer, 1);
    demos->addWidget(m_demoMember, 1);
    panel->addLayout(demos);
    m_panelBox = new CenteredBox(m_panel, kPanelWidth, content());
    col->addWidget(m_panelBox);
    // Under a card, the gradient it floats on.
    m_bottomGap = new QWidget(content());
    col->addWidget(m_bottomGap);
    // The scroll range changes only once the layout has taken in the banner. Scrolling straight
    // from setError() would work with the old height, so the scroll waits for this signal.
    connect(scrollArea()->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { revealDemos(); });

    connect(m_email, &TextField::submitted, m_password->editor(),
            [this] { m_password->editor()->setFocus(); });
    connect(m_password, &TextField::submitted, this, &LoginScreen::startSignIn);
    connect(m_signIn, &Button::clicked, this, &LoginScreen::startSignIn);
    connect(m_google, &Button::clicked, this, &LoginScreen::startGoogle);
    connect(m_forgot, &Button::clicked, this, &LoginScreen::openForgotPassword);
    connect(m_register, &Button::clicked, this, &LoginScreen::openRegister);
    connect(m_demoTreasurer, &DemoButton::clicked, this, [this] { startDemo(false); });
    connect(m_demoMember, &DemoButton::clicked, this, [this] { startDemo(true); });

    // A fresh screen: the last user name, an empty password, the reason for being signed out.
    m_email->setText(m_container.read(appSettingsProvider).lastUserName.value_or(QString()));
    // This has to come after the banner, the gaps and the panel are built, because setError()
    // passes through updateGaps(), which uses them all.
    if (const SignedOut* out = m_container.read(authControllerProvider).signedOut())
        setError(out->message);
    m_optionsSubscription =
        m_container.listen(authOptionsProvider, [this](const AsyncValue<AuthOptions>&,
                                                       const AsyncValue<AuthOptions>&) { applyOptions(); });
    // Applies the options held at this moment, or the defaults when there are none yet; the
    // listener above takes care of later changes.
    applyOptions();
    updateGaps();
    refreshLock();
    StartupTrace::step("sign-in page built");
}

// Gives default options when there is no value, and also when the value carries an error, even if
// it still holds data. The optional entries of the page then follow the defaults of AuthOptions.
AuthOptions LoginScreen::options() const {
    const AsyncValue<AuthOptions> value = m_container.read(authOptionsProvider);
    const AuthOptions* options = value.valueOrNull();
    return options && !value.hasError() ? *options : AuthOptions{};
}

void LoginScreen::applyOptions() {
    const AuthOptions o = options();
    m_forgot->setVisible(o.requireEmailVerification);
    m_forgotGap->setVisible(!o.requireEmailVerification);
    m_google->setVisible(o.googleClientId.has_value());
    m_register->setVisible(o.allowSignup);
    // Showing or hiding the Google and registration buttons changes the panel's height, so what
    // fitted before may no longer fit.
    updateGaps();
}

void LoginScreen::setError(std::optional<QString> error) {
    // The order counts: updateGaps() reads m_error and measures the panel with the banner in it,
    // so both must be up to date first. An error alone is enough to close the gaps: on a window
    // 900 high the top gap goes from 52 to 24.
    m_error = std::move(error);
    m_banner->setMessage(m_error);
    updateGaps();
    // Where even then the page is taller than the window, it scrolls to the demo buttons once
    // the banner has taken its room.
    m_revealDemos = m_error.has_value();
}

// Runs at every change of the scroll range, but does nothing unless an error is shown. The flag
// stays set while the error stands, so a later change of the range, after a resize for instance,
// scrolls again; setError() with no message ends that.
void LoginScreen::revealDemos() {
    if (!m_revealDemos || !scrollArea())
        return;
    m_revealDemos = m_error.has_value();
    // Both demo buttons share the panel's last row, so bringing this one into view brings the
    // other too. The 16 is the room kept below them.
    scrollArea()->ensureWidgetVisible(m_demoMember, 0, 16);
}

void LoginScreen::setBusy(bool busy) {
    // The flag is set before refreshLock(), which reads it through isLocked().
    m_busy = busy;
    m_signIn->setBusy(busy);
    refreshLock();
}

void LoginScreen::setDemoRole(std::optional<QString> role) {
    m_demoRole = std::move(role);
    // An empty optional compares unequal to both names, so passing none stops both spinners.
    m_demoTreasurer->setBusy(m_demoRole == QLatin1String("treasurer"));
    m_demoMember->setBusy(m_demoRole == QLatin1String("member"));
    refreshLock();
}

void LoginScreen::refreshLock() {
    const bool enabled = !isLocked();
    m_email->setEnabled(enabled);
    // The password's eye stays usable: only its editor is locked.
    m_password->editor()->setEnabled(enabled);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_forgot, m_google, m_register, m_demoTreasurer, m_demoMember})
        w->setEnabled(enabled);
    // The busy button keeps its colour behind the spinner; a demo sign-in disables it.
    m_signIn->setEnabled(enabled || m_busy);
}

void LoginScreen::startSignIn() {
    // This check is needed although the controls are disabled: the sign-in button stays enabled
    // while m_busy is set, so a second press does arrive here. A QCoro task runs at once up to its
    // first suspension, so signIn() has set the lock before this method returns.
    if (isLocked())
        return;
    startDetached(signIn());
}

void LoginScreen::startDemo(bool member) {
    if (isLocked())
        return;
    startDetached(demo(member));
}

void LoginScreen::startGoogle() {
    if (isLocked())
        return;
    startDetached(google());
}

QCoro::Task<> LoginScreen::signIn() {
    if (m_email->text().trimmed().isEmpty()) {
        m_email->setErrorText(QStringLiteral("Enter your email, e.g. ") + kExampleEmail);
        m_email->editor()->setFocus();
        co_return;
    }
    m_email->setErrorText(QString());
    // Away from the fields, onto the busy button (it stays enabled under its spinner), so that a
    // refusal's return to the password is a move a screen reader tells.
    setBusy(true);
    m_signIn->setFocus(Qt::OtherFocusReason);
    setError(std::nullopt);
    // Both texts are copied before the await, because the handler for an unverified address uses
    // them even if the page is gone by then.
    const QString login = m_email->text();
    const QString password = m_password->text();
    QPointer<LoginScreen> self(this);
    AuthController& auth = m_container.notifier(authControllerProvider);
    // Held by a local shared pointer, so a refusal can still be felt after the page has been
    // destroyed.
    std::shared_ptr<Haptics> haptics = m_container.read(hapticsProvider);
    // C++ allows no co_await inside a catch handler. The handler therefore only fills this in, and
    // the verification page is pushed after the try block.
    std::optional<VerifyEmailArgs> verify;
    try {
        QCoro::Task<> call = auth.signIn(login, password);
        co_await std::move(call);
    } catch (const ApiException& e) {
        haptics->mediumImpact();
        // An unverified address is not shown as an error: the user is sent on to verify it. The
        // address in the server's data is preferred, and the trimmed login stands in when there is
        // none.
        if (e.code() == QLatin1String("email_unverified")) {
            const Json data = e.data().value_or(Json::object());
            VerifyEmailArgs args;
            const QString email = textOf(data, "email");
            args.email = email.isEmpty() ? login.trimmed() : email;
            args.password = password;
            const QString code = textOf(data, "devCode");
            if (!code.isEmpty())
                args.devCode = code;
            verify = args;
        } else if (self) {
            setError(e.message());
        }
    } catch (const std::exception& e) {
        haptics->mediumImpact();
        if (self)
            setError(describeError(e));
    }
    if (verify && self && m_router) {
        // Busy until the verification screen closes; then idle, without a banner.
        const std::shared_ptr<AccountScreens> screens = m_container.read(accountScreensProvider);
        QCoro::Task<> page = m_router->pushPage(screens->verifyEmailPage(m_container, *m_router, *verify));
        co_await std::move(page);
    }
    // Tested again, since the page may have been destroyed during either await above.
    if (self) {
        // Unlocking comes before the focus: Qt gives no focus to a disabled widget, and the
        // password's editor is disabled until here.
        setBusy(false);
        // A refused sign-in gives the keyboard back where the fix is typed: the password.
        if (m_error)
            m_password->editor()->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<> LoginScreen::demo(bool member) {
    // These two names must match the ones setDemoRole() compares with; another spelling would lock
    // the page without a spinner on either button.
    setDemoRole(member ? QStringLiteral("member") : QStringLiteral("treasurer"));
    setError(std::nullopt);
    QPointer<LoginScreen> self(this);
    AuthController& auth = m_container.notifier(authControllerProvider);
    try {
        QCoro::Task<> call = auth.signInDemo(member);
        co_await std::move(call);
    } catch (const std::exception& e) {
        if (self)
            setError(describeError(e));
    }
    if (self) {
        setDemoRole(std::nullopt);
        // The button was disabled under the focus while it ran: a refusal gives the focus back.
        if (m_error)
            (member ? m_demoMember : m_demoTreasurer)->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<> LoginScreen::google() {
    const AuthOptions o = options();
    // Google shares the busy flag with the password route, so the spinner appears on the "Sign in"
    // button while the Google button is merely disabled.
    setBusy(true);
    setError(std::nullopt);
    QPointer<LoginScreen> self(this);
    const std::shared_ptr<GoogleAuth> googleAuth = m_container.read(googleAuthProvider);
    const std::shared_ptr<AccountApi> api = m_container.read(publicAccountApiProvider);
    AuthController& auth = m_container.notifier(authControllerProvider);
    try {
        QCoro::Task<std::optional<QString>> ask = googleAuth->idToken(o.googleClientId);
        const std::optional<QString> idToken = co_await std::move(ask);
        // No token is not treated as a failure: the exchange is skipped, and the page unlocks
        // without a banner.
        if (idToken) {
            QCoro::Task<AuthAnswer> exchange = api->google(*idToken);
            const AuthAnswer answer = co_await std::move(exchange);
            // The token is read only past this check. The exception is caught by the handler
            // below, so an answer without a sign-in is shown like any other refusal.
            if (!answer.signedIn())
                throw ApiException(kNoToken);
            const Json meJson = answer.me.value_or(Json::object());
            const QString login = textOf(meJson, "userName");
            QCoro::Task<> complete = auth.completeServerSignIn(Me::fromJson(meJson), *answer.token, login);
            co_await std::move(complete);
        }
    } catch (const ApiException& e) {
        if (self) {
            if (e.code() == QLatin1String("no_account")) {
                // The message names the address the server sent back. Without one it reads "No
                // account uses this Google email yet. Register your group first."
                const QString email = e.data() ? textOf(*e.data(), "email") : QString();
                setError(QStringLiteral("No account uses ") +
                         (email.isEmpty() ? QStringLiteral("this Google email") : email) +
                         QStringLiteral(" yet. Register your group first."));
            } else {
                setError(e.message());
            }
        }
    } catch (const std::exception& e) {
        if (self)
            setError(describeError(e));
    }
    if (self) {
        setBusy(false);
        // The Google button was disabled during the run and lost the focus; it gets it back after
        // setBusy(false) has enabled it again.
        if (m_error)
            m_google->setFocus(Qt::OtherFocusReason);
    }
}

void LoginScreen::openForgotPassword() {
    if (isLocked() || !m_router)
        return;
    const std::shared_ptr<AccountScreens> screens = m_container.read(accountScreensProvider);
    // Detached and not awaited with a busy flag, so this page is not locked while the other one is
    // open.
    startDetached(
        m_router->pushPage(screens->forgotPasswordPage(m_container, *m_router, m_email->text().trimmed())));
}

void LoginScreen::openRegister() {
    if (isLocked() || !m_router)
        return;
    const std::shared_ptr<AccountScreens> screens = m_container.read(accountScreensProvider);
    startDetached(m_router->pushPage(screens->registerGroupPage(m_container, *m_router)));
}

// Tries the sizes from roomy to tight and stops at the first that fits: full, then the outer gaps
// closed, then the panel tightened as well. Each try is really applied, because pageHeight()
// measures the widgets as they stand. Starting from full every time lets the page open up again
// when the window grows or the error goes.
void LoginScreen::updateGaps() {
    const auto apply = [this](bool low, bool tight) {
        m_topGap->setFixedHeight(low ? 24 : 52);
        m_middleGap->setFixedHeight(low ? 22 : 36);
        m_panelColumn->setContentsMargins(24, tight ? 20 : 28, 24, tight ? 16 : 24);
        // Whole-number arithmetic, rounded down: 18 becomes 10, 14 becomes 8, 10 becomes 6 and 6
        // becomes 3. It starts from the stored full height, so repeated calls do not shrink a
        // space further.
        for (const auto& [item, full] : std::as_const(m_panelSpaces))
            item->changeSize(0, tight ? full * 3 / 5 : full, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // changeSize() does not tell the layout; without this it would go on using the sizes it
        // has cached.
        m_panelColumn->invalidate();
    };
    // On a window wider than the panel it is a card on the gradient, all its corners rounded and
    // the gradient under it too; on a narrow one a sheet resting on the window's lower edge.
    const bool card = width() > kPanelWidth;
    m_panel->setCard(card);
    m_bottomGap->setFixedHeight(card ? kCardMargin : 0);
    // The banner takes room: with it shown the gaps close up, so the demo buttons stay in view.
    // A window too low for the whole page closes them up too, and then the panel's spaces.
    apply(false, false);
    const int room = height();
    // Until the page is visible its measured height is not relied on; then only the limit of 700
    // and the error decide.
    const bool measured = room > 0 && isVisible();
    // Closing the two gaps saves 28 + 14 = 42. A page 760 high on a window of 720 comes down to
    // 718 and fits, so the panel keeps its full spaces.
    const bool low = (room > 0 && room < 700) || m_error.has_value() || (measured && pageHeight() > room);
    apply(low, false);
    // Measured again with the gaps closed. Tightening saves 43 more: 16 from the panel's margins
    // and 27 from its five recorded spaces, which go from 62 to 35 in all.
    if (low && measured && pageHeight() > room)
        apply(true, true);
}

int LoginScreen::pageHeight() const {
    const int width = scrollArea()->viewport()->width();
    // The gaps have a fixed height, so their minimum is their exact height. The two boxes hold
    // wrapped text and must be asked for their height at the viewport's width.
    return m_topGap->minimumHeight() + m_brandBox->heightForWidth(width) + m_middleGap->minimumHeight() +
           m_panelBox->heightForWidth(width) + m_bottomGap->minimumHeight();
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
    GradientPage::resizeEvent(event);
    // Both directions count: the width chooses between card and sheet, the height decides how far
    // the gaps close.
    updateGaps();
}

void LoginScreen::showEvent(QShowEvent* event) {
    GradientPage::showEvent(event);
    // A widget can be shown more than once; the flag keeps the entrance animation to the first
    // time.
    if (m_entered)
        return;
    m_entered = true;
    Motion::fade(m_brand, 0.0, 1.0, 500, 0, Motion::easeOut());
    Motion::slideUp(m_brand, -0.12, 500, 0, Motion::easeOut());
    Motion::fade(m_panel, 0.0, 1.0, 450, 150, Motion::easeOut());
    Motion::slideUp(m_panel, 0.08, 450, 150, Motion::easeOut());
}

void LoginScreen::paintEvent(QPaintEvent* event) {
    GradientPage::paintEvent(event);
    // Paint events come again and again, but only the first one of this screen is reported to the
    // startup trace.
    if (!m_painted) {
        m_painted = true;
        StartupTrace::firstSignInFrame();
    }
}

} // namespace vorimo
