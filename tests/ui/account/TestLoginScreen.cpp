/*
 * Works the sign-in screen with key presses, clicks and direct calls, and checks what it sends,
 * locks, shows and tells a screen reader, and where the router goes next. A test builds a
 * RouterWorld, registers the sign-in options it needs before start, then takes the screen from the
 * router with loginOf. Replies to a sign-in have to be in place before the press. A deferred reply
 * or a gated store holds a sign-in open so that the locked state can be examined. The later tests
 * need an active window or a fresh event log, because they judge focus and the order of events.
 */
#include "session/auth/SessionProviders.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/SignInByKeys.h"
#include "support/ui/TypeInto.h"
#include "support/ui/WhollyInView.h"
#include "ui/account/DemoButton.h"
#include "ui/account/ErrorBanner.h"
#include "ui/account/LoginScreen.h"
#include "ui/account/RegisterGroupScreen.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextField.h"
#include "ui/routing/NotFoundPage.h"
#include "ui/theme/AppTheme.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCoroSignal>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kSecret = QStringLiteral("Secret123");

LoginScreen* loginOf(RouterWorld& w) {
    return w.page<LoginScreen>();
}

// The server's sign-in options `options` (JSON); none at all (the connection dropped) when empty.
void serveAuthOptions(RouterWorld& w, const QByteArray& options) {
    // An empty array and "{}" are different cases: the first drops the connection, the second is a
    // successful answer that offers nothing. The table in options_data uses both.
    if (options.isEmpty())
        w.session.server.on("GET", "/v1/auth/options", FakeReply::closeConnection());
    else
        w.session.server.on("GET", "/v1/auth/options",
                            FakeReply::success(Json::parse(options.toStdString())));
}

// Every control but the eye is locked; the eye still works.
void checkLocked(LoginScreen& s, bool locked) {
    // A failed QCOMPARE returns from this helper only; the test is marked as failed, but its
    // caller runs on.
    QCOMPARE(s.isLocked(), locked);
    QCOMPARE(s.emailField()->isEnabled(), !locked);
    // The editor is asked here, not the field as with the email, because the eye belongs to the
    // same field and has to keep working while the text is locked.
    QCOMPARE(s.passwordField()->editor()->isEnabled(), !locked);
    QCOMPARE(s.forgotButton()->isEnabled(), !locked);
    QCOMPARE(s.googleButton()->isEnabled(), !locked);
    QCOMPARE(s.registerButton()->isEnabled(), !locked);
    QCOMPARE(s.treasurerButton()->isEnabled(), !locked);
    QCOMPARE(s.memberButton()->isEnabled(), !locked);
    IconButton* eye = s.passwordField()->eyeButton();
    QVERIFY(eye->isEnabled());
    // The eye is pressed twice, so the first press proves that it works and the second leaves the
    // text hidden or shown as it was found.
    const bool shown = s.passwordField()->isTextVisible();
    QTest::mouseClick(eye, Qt::LeftButton);
    QCOMPARE(s.passwordField()->isTextVisible(), !shown);
    QTest::mouseClick(eye, Qt::LeftButton);
}

// A secure store whose writes wait until the test opens the gate, so a sign-in stays under way.
class GatedSecureStore final : public QObject, public SecureStore {
    Q_OBJECT
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        std::optional<QString> value;
        if (const auto it = m_entries.find(key); it != m_entries.end())
            value = it->second;
        co_return value;
    }
    // Key and value are taken by value because the coroutine may be suspended below; references
    // could outlive the caller's strings by the time the entry is stored.
    QCoro::Task<> write(QString key, QString value) override {
        // The flag is asked first because a signal is not remembered: a write that began after
        // open() would wait for an emission that has already passed.
        if (!m_open)
            co_await qCoro(this, &GatedSecureStore::opened);
        m_entries.insert_or_assign(key, value);
    }
    // Removing is not held back by the gate, and removing an unknown key does nothing.
    QCoro::Task<> remove(QString key) override {
        m_entries.erase(key);
        co_return;
    }
    void open() {
        // The flag is set before the signal, so that a write which follows from a resumed one
        // finds the gate open and does not wait.
        m_open = true;
        emit opened();
    }
signals:
    void opened();

private:
    std::map<QString, QString> m_entries;
    bool m_open = false;
};

} // namespace

class TestLoginScreen final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // Each arrival: the last user name, an empty password, the SignedOut message.
    void arrival() {
        RouterWorld w;
        // The remembered name is written before start, since the screen is expected to show it as
        // soon as it arrives.
        w.session.prefs->setString(QStringLiteral("last_user_name"), QStringLiteral("M005@umoja.chama"));
        // A stored session whose token the server answers with 401 is how this arrival comes
        // about: the start ends on the sign-in screen with the expiry message.
        w.session.storeSession(Session{QStringLiteral("tok-old"), QStringLiteral("ann"), std::nullopt});
        w.session.server.on("GET", "/v1/auth/me", FakeReply::failure(QStringLiteral("no"), 401));
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        QVERIFY(s);
        QCOMPARE(s->emailField()->text(), QStringLiteral("M005@umoja.chama"));
        QCOMPARE(s->passwordField()->text(), QString());
        QCOMPARE(s->error(), std::optional<QString>(AuthController::kSessionExpired));
        QVERIFY(s->banner()->isVisible());
        checkLocked(*s, false);
    }

    void emptyEmailSendsNothing() {
        RouterWorld w;
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        // Three blanks count as no address at all, so the press gives a message on the field and
        // not a request.
        typeInto(s->emailField(), QStringLiteral("   "), Typing::AfterClearing, TypingFocus::TakenFirst);
        QTest::mouseClick(s->signInButton(), Qt::LeftButton);
        // The one example login of every message: the hint's and the unknown group's alike.
        QCOMPARE(s->emailField()->errorText(), QStringLiteral("Enter your email, e.g. M005@umoja.chama"));
        // The two constants are kept apart in the code, so a change to one of them alone fails
        // here.
        QCOMPARE(LoginScreen::kExampleEmail, LocalChamas::kExampleLogin);
        QVERIFY(!s->isBusy());
        QVERIFY(w.session.server.requestsTo(QStringLiteral("/v1/auth/login")).isEmpty());
    }

    // A sign-in locks everything but the eye; a second press or Enter sends nothing; a refusal
    // shows the server's message; the banner shakes anew each time.
    void signingIn() {
        RouterWorld w;
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        // Without a reply the sign-in stays open until answerPending below, and the presses in
        // between meet a busy screen.
        w.session.server.defer("POST", "/v1/auth/login");
        signInByKeys(*s, QStringLiteral("ann@server.chama"), kSecret, SignInSent::ByEnter);
        QVERIFY(s->isBusy());
        QVERIFY(s->signInButton()->isBusy());
        // The screen is busy at once, but the request reaches the server a little later, so this
        // one has to be waited for.
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        checkLocked(*s, true);
        // Four ways to start again while one sign-in runs: the button, the direct call, Enter and
        // a demo. The log must still hold a single login afterwards.
        QTest::mouseClick(s->signInButton(), Qt::LeftButton);
        s->startSignIn();
        QTest::keyClick(s->passwordField()->editor(), Qt::Key_Return);
        s->startDemo(true);
        QVERIFY(w.session.server.answerPending(
            FakeReply::failure(QStringLiteral("Incorrect user name or password."), 401)));
        VORIMO_TRY_VERIFY(!s->isBusy());
        QCOMPARE(s->error(), std::optional<QString>(QStringLiteral("Incorrect user name or password.")));
        // Counted once the refusal is shown and nothing is out: a second sign-in started
        // meanwhile would be in the log by now.
        QVERIFY(networkQuiet());
        QCOMPARE(w.session.server.requestsTo(QStringLiteral("/v1/auth/login")).size(), 1);
        QCOMPARE(w.session.server.pendingCount(), 0);
        // One refusal gives one impact; the ignored presses add none.
        QCOMPARE(w.haptics->count(HapticKind::MediumImpact), 1);
        checkLocked(*s, false);
        QCOMPARE(s->banner()->shownCount(), 1);
        // The same refusal again is shown again.
        w.session.server.on("POST", "/v1/auth/login",
                            FakeReply::failure(QStringLiteral("Incorrect user name or password."), 401));
        // Nothing is typed again here: the email and password are still in their fields after the
        // refusal, and the request checked below carries the same password.
        s->startSignIn();
        VORIMO_TRY_VERIFY(!s->isBusy());
        // The count rises from 1 to 2 although the text is the same, so the banner cannot skip a
        // message for being equal to the last one.
        QCOMPARE(s->banner()->shownCount(), 2);
        // The password is sent as typed.
        const RecordedRequest sent = w.session.server.requestsTo(QStringLiteral("/v1/auth/login")).last();
        QCOMPARE(QString::fromStdString(sent.json.value("password", std::string())), kSecret);
    }

    // After a refused sign-in at the program's own window size the demo buttons stay in view,
    // under the banner with the message.
    void theDemosStayInViewAfterAnError_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default window") << QSize(1100, 760);
        QTest::newRow("low window") << QSize(1100, 600);
        QTest::newRow("narrow") << QSize(420, 860);
    }
    void theDemosStayInViewAfterAnError() {
        QFETCH(QSize, size);
        RouterWorld w;
        // The size is set before start, so the screen is laid out for it from the beginning.
        w.window.resize(size);
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        w.session.server.on("POST", "/v1/auth/login",
                            FakeReply::failure(QStringLiteral("Incorrect user name or password."), 401));
        signInByKeys(*s, QStringLiteral("ann@server.chama"), kSecret, SignInSent::ByClick);
        VORIMO_TRY_VERIFY(s->error().has_value());
        const QWidget* port = s->scrollArea()->viewport();
        const auto inView = [s](const QWidget* w) { return whollyInView(*s->scrollArea(), *w); };
        // The view may still be moving when the error appears, so the position is waited for. If
        // the wait fails, the message gives the button's place, the scroll position and the window
        // height.
        VORIMO_TRY_VERIFY2(inView(s->memberButton()) && inView(s->treasurerButton()),
                           qPrintable(QStringLiteral("button at %1 of %2, scrolled %3 of %4, window %5")
                                          .arg(s->memberButton()->mapTo(port, QPoint(0, 0)).y())
                                          .arg(port->height())
                                          .arg(s->scrollArea()->verticalScrollBar()->value())
                                          .arg(s->scrollArea()->verticalScrollBar()->maximum())
                                          .arg(w.window.height())));
        QVERIFY(inView(s->banner()));
        QVERIFY(s->banner()->isVisible());
    }

    // At the program's own window size the whole sign-in panel is on screen, to its foot, with
    // every option the server offers: nothing runs past the window's lower edge. On a window too
    // low for it the page scrolls to show it whole. Either way it is a card on the gradient, whose
    // rounded lower corners and the gradient under it show in the window's pixels.
    void thePanelFitsTheDefaultWindow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("options");
        const QByteArray every(
            R"({"allowSignup":true,"requireEmailVerification":true,"googleClientId":"g"})");
        // Two heights with two option sets give four rows. 760 is the default height, 600 is too
        // low for the panel, and the test's limit of 700 lies between them.
        for (const int rows : {760, 600}) {
            QTest::addRow("%d rows, no options", rows) << rows << QByteArray("{}");
            QTest::addRow("%d rows, every option", rows) << rows << every;
        }
    }
    void thePanelFitsTheDefaultWindow() {
        QFETCH(int, rows);
        QFETCH(QByteArray, options);
        RouterWorld w;
        w.window.resize(1100, rows);
        serveAuthOptions(w, options);
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        // Options that arrive late can add buttons and make the panel taller, so the answer must
        // be in and the pending events handled before anything is measured.
        VORIMO_TRY_VERIFY(w.container().read(authOptionsProvider).hasValue());
        QCoreApplication::processEvents();
        QScrollBar* bar = s->scrollArea()->verticalScrollBar();
        // Only the low window is scrolled to its end, where the foot of the panel comes into view.
        if (rows < 700)
            bar->setValue(bar->maximum());
        const QWidget* port = s->scrollArea()->viewport();
        SheetPanel* panel = s->panel();
        VORIMO_TRY_VERIFY2(whollyInView(*s->scrollArea(), *panel),
                           qPrintable(QStringLiteral("panel %1 to %2 of %3, scrolled %4 of %5")
                                          .arg(panel->mapTo(port, QPoint(0, 0)).y())
                                          .arg(panel->mapTo(port, QPoint(0, panel->height())).y())
                                          .arg(port->height())
                                          .arg(bar->value())
                                          .arg(bar->maximum())));
        // At 760 rows the panel must fit with the page unscrolled. At 600 a maximum above 0 proves
        // that there was something to scroll, so the earlier check did not pass merely because the
        // panel was short.
        if (rows >= 700)
            QCOMPARE(bar->value(), 0);
        else
            QVERIFY(bar->maximum() > 0);

        // The window's pixels: the card's surface, its lower corners rounded off, and under it the
        // gradient, not the window's edge.
        const QImage look = w.window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The panel's place in window coordinates serves directly as pixel positions in the
        // grabbed image, which holds at a device pixel ratio of 1.
        const QRect card(panel->mapTo(&w.window, QPoint(0, 0)), panel->size());
        const QColor surface = AppTheme::active().color(AppTheme::active().scheme.surface);
        // The differences of the three channels are added up. Three off in each channel makes 9
        // and still counts as the surface; four off in each makes 12 and does not.
        const auto isSurface = [&look, &surface](int x, int y) {
            const QColor c = look.pixelColor(x, y);
            return qAbs(c.red() - surface.red()) + qAbs(c.green() - surface.green()) +
                       qAbs(c.blue() - surface.blue()) <
                   12;
        };
        // One radius in from the side the curve has ended, so a point there close to the bottom
        // edge must already show the card's surface.
        const int inset = static_cast<int>(panel->radius());
        QVERIFY(isSurface(card.center().x(), card.bottom() - 2));
        QVERIFY(isSurface(card.left() + inset, card.bottom() - 2));
        // QRect::bottom() is the last row inside the rectangle, so this point lies within the
        // panel's bounds. It can differ from the surface only if the corner is cut away.
        QVERIFY2(!isSurface(card.left() + 1, card.bottom() - 1), "the lower left corner is square");
        QVERIFY2(!isSurface(card.right() - 1, card.bottom() - 1), "the lower right corner is square");
        const int below = card.bottom() + 12;
        // Tested before the pixel is read: with the card's bottom at 750 of 760 rows, the point at
        // 762 would lie outside the image.
        QVERIFY2(
            below < look.height(),
            qPrintable(QStringLiteral("the card ends at %1 of %2").arg(card.bottom()).arg(look.height())));
        QVERIFY2(!isSurface(card.center().x(), below), "the card runs on under its foot");
    }

    // A local login without "@" signs in and the router moves on; the screen shows nothing.
    void localSignInLands() {
        RouterWorld w;
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        // No login reply is registered, so reaching /home does not depend on an answer from the
        // server.
        signInByKeys(*s, QStringLiteral("M005"), QStringLiteral("Zivko4713"), SignInSent::ByClick);
        VORIMO_TRY_COMPARE(w.router->location(), QStringLiteral("/home"));
    }

    // While a demo sign-in runs only its own button spins, and the eye still works.
    void demo_data() {
        QTest::addColumn<bool>("member");
        QTest::newRow("treasurer") << false;
        QTest::newRow("member") << true;
    }
    void demo() {
        QFETCH(bool, member);
        // The test keeps its own share of the store after handing it to the world, because it has
        // to open the gate later.
        auto gate = std::make_shared<GatedSecureStore>();
        RouterWorld w(true, gate);
        QVERIFY(w.start());
        QPointer<LoginScreen> s = loginOf(w);
        DemoButton* mine = member ? s->memberButton() : s->treasurerButton();
        DemoButton* other = member ? s->treasurerButton() : s->memberButton();
        // The checks that follow run without waiting: the closed gate keeps the sign-in from
        // finishing, so the spinning button and the locks can be read at leisure.
        s->startDemo(member);
        QVERIFY(s->isLocked());
        QCOMPARE(s->demoRole(), std::optional<QString>(member ? "member" : "treasurer"));
        QVERIFY(mine->isBusy());
        QVERIFY(!other->isBusy());
        QVERIFY(!s->signInButton()->isBusy());
        checkLocked(*s, true);
        // Opening the gate lets the held write finish, and only then can the router move on.
        gate->open();
        VORIMO_TRY_COMPARE(w.router->location(), QStringLiteral("/home"));
        // The member flag must also reach the account itself: the treasurer counts as an officer,
        // the member does not.
        QCOMPARE(w.container().read(isOfficerProvider), !member);
    }

    void options_data() {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("forgot");
        QTest::addColumn<bool>("google");
        QTest::addColumn<bool>("signup");
        QTest::newRow("empty") << QByteArray("{}") << false << false << false;
        QTest::newRow("full")
            << QByteArray(R"({"allowSignup":true,"requireEmailVerification":true,"googleClientId":"g"})")
            << true << true << true;
        // The text "true" is not the JSON value true, so both buttons stay hidden.
        QTest::newRow("texts are not true")
            << QByteArray(R"({"allowSignup":"true","requireEmailVerification":"true"})") << false << false
            << false;
        // The client id is judged differently from the two switches: the number 0 is still an id,
        // so the Google button shows.
        QTest::newRow("client id 0") << QByteArray(R"({"googleClientId":0})") << false << true << false;
        // A dropped connection still has to give the provider a value, with the three buttons
        // hidden; the wait in options() would run out otherwise.
        QTest::newRow("server down") << QByteArray() << false << false << false;
    }
    void options() {
        QFETCH(QByteArray, options);
        QFETCH(bool, forgot);
        QFETCH(bool, google);
        QFETCH(bool, signup);
        RouterWorld w;
        serveAuthOptions(w, options);
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        VORIMO_TRY_VERIFY(w.container().read(authOptionsProvider).hasValue());
        // The provider may have its value before the screen has taken it up, so pending events are
        // handled before visibility is read.
        QCoreApplication::processEvents();
        QCOMPARE(s->forgotButton()->isVisible(), forgot);
        QCOMPARE(s->googleButton()->isVisible(), google);
        QCOMPARE(s->registerButton()->isVisible(), signup);
        if (!google)
            return;
        // On the desktop Google sign-in ends with the phone-app message.
        w.google->setSupported(false);
        QTest::mouseClick(s->googleButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(!s->isBusy());
        QCOMPARE(s->error(), std::optional<QString>(GoogleAuth::kUnavailable));
    }

    void google_data() {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("error"); // "" lands on /home
        QTest::newRow("signed in")
            << FakeReply::success(
                   Json::parse(R"({"token":"tok-g","me":{"userName":"ann@server.chama","isMember":true}})"))
            << "";
        QTest::newRow("refused in a 2xx") << FakeReply::failure(QStringLiteral("Google account not linked."))
                                          << "Google account not linked.";
        QTest::newRow("refused without a message") << FakeReply::failure() << "The request failed.";
        // A successful answer without a token is still an error: there is nothing to sign in with,
        // even though an account is named.
        QTest::newRow("no token") << FakeReply::success(Json::parse(R"({"me":{"userName":"x"}})"))
                                  << LoginScreen::kNoToken;
        // This answer is built by hand because it needs a data object beside the failure. The
        // message shown is made from the code and the address in that object, not from the
        // server's "No account".
        QTest::newRow("no account") << FakeReply::json(Json::parse(R"({"success":false,"message":"No account",
                                           "data":{"code":"no_account","email":"x@gmail.com"}})"),
                                                       404)
                                    << "No account uses x@gmail.com yet. Register your group first.";
    }
    void google() {
        QFETCH(FakeReply, answer);
        QFETCH(QString, error);
        RouterWorld w;
        // The id is the number 7 here, and the check at the end expects the text "7" to have been
        // handed to Google sign-in.
        w.session.server.on("GET", "/v1/auth/options",
                            FakeReply::success(Json::parse(R"({"googleClientId":7})")));
        w.session.server.on("POST", "/v1/auth/google", answer);
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        VORIMO_TRY_VERIFY(s->googleButton()->isVisible());
        QTest::mouseClick(s->googleButton(), Qt::LeftButton);
        if (error.isEmpty()) {
            VORIMO_TRY_COMPARE(w.router->location(), QStringLiteral("/home"));
            QVERIFY(w.session.signedIn() && !w.session.signedIn()->store); // always a server session
        } else {
            VORIMO_TRY_VERIFY(!s->isBusy());
            QCOMPARE(s->error(), std::optional<QString>(error));
            QCOMPARE(w.router->location(), QStringLiteral("/login"));
        }
        QCOMPARE(w.google->clientIds(), QStringList{"7"});
        // The token is sent on once, whether the server accepts it or refuses it, so this check
        // stands after both branches.
        const auto sent = w.session.server.requestsTo(QStringLiteral("/v1/auth/google"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json.value("idToken", std::string()), std::string("google-id-token"));
    }

    void googleGivenUp() {
        RouterWorld w;
        w.session.server.on("GET", "/v1/auth/options",
                            FakeReply::success(Json::parse(R"({"googleClientId":"g"})")));
        // No token stands for a user who gave up. That is not an error: the screen goes idle
        // without a banner, and nothing is sent to the server.
        w.google->answerToken(std::nullopt);
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        VORIMO_TRY_VERIFY(s->googleButton()->isVisible());
        QTest::mouseClick(s->googleButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(!s->isBusy());
        QCOMPARE(s->error(), std::nullopt);
        QVERIFY(w.session.server.requestsTo(QStringLiteral("/v1/auth/google")).isEmpty());
    }

    // "email_unverified" opens the verification screen; busy until it closes, then idle, no banner.
    void unverifiedEmail() {
        RouterWorld w;
        VerifyEmailArgs seen;
        QPointer<QWidget> verifyPage;
        // The factory is replaced so that the arguments can be recorded and a plain label shown in
        // place of the real verification screen.
        w.screens->verifyEmail = [&](const VerifyEmailArgs& args) {
            seen = args;
            auto* page = new QLabel(QStringLiteral("verify"));
            verifyPage = page;
            return page;
        };
        // The code in the data object decides, not the 403: the screen opens a page and leaves
        // "Verify first" out of the banner.
        w.session.server.on("POST", "/v1/auth/login",
                            FakeReply::json(Json::parse(R"({"success":false,"message":"Verify first",
                                "data":{"code":"email_unverified","email":"ann@mail.co","devCode":"4242"}})"),
                                            403));
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        signInByKeys(*s, QStringLiteral(" ann@server.chama "), kSecret, SignInSent::ByClick);
        VORIMO_TRY_VERIFY(verifyPage);
        QCOMPARE(w.router->stack(), (QStringList{"/login", "(page)"}));
        QCOMPARE(seen.email, QStringLiteral("ann@mail.co"));
        QCOMPARE(seen.password, kSecret);
        QCOMPARE(seen.devCode, std::optional<QString>(QStringLiteral("4242")));
        QVERIFY(!seen.fromRegister);
        // The sign-in is not over while the page is open. The pop below is what ends the wait and
        // unlocks the screen.
        QVERIFY(s->isBusy());
        QCOMPARE(s->error(), std::nullopt);
        w.router->pop();
        VORIMO_TRY_VERIFY(!s->isBusy());
        QCOMPARE(s->error(), std::nullopt);
        QVERIFY(!s->banner()->isVisible());
    }

    // The account screens open above the sign-in screen; the reset gets the e-mail trimmed.
    void accountScreensOpenAbove() {
        RouterWorld w;
        w.session.server.on(
            "GET", "/v1/auth/options",
            FakeReply::success(Json::parse(R"({"allowSignup":true,"requireEmailVerification":true})")));
        // A starting value that no field holds tells an empty address that was passed on from a
        // factory that was not called.
        QString forgotEmail = QStringLiteral("unset");
        w.screens->forgotPassword = [&](const QString& email) {
            forgotEmail = email;
            return new QLabel(QStringLiteral("forgot"));
        };
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        VORIMO_TRY_VERIFY(s->forgotButton()->isVisible());
        s->emailField()->setText(QString());
        QTest::mouseClick(s->forgotButton(), Qt::LeftButton);
        QCOMPARE(forgotEmail, QString());
        QCOMPARE(w.router->stack(), (QStringList{"/login", "(page)"}));
        // The page is closed before the next one is opened, so that each time the sign-in screen
        // lies directly under it.
        w.router->pop();
        typeInto(s->emailField(), QStringLiteral("  ann@server.chama "), Typing::AfterClearing,
                 TypingFocus::TakenFirst);
        QTest::mouseClick(s->forgotButton(), Qt::LeftButton);
        QCOMPARE(forgotEmail, QStringLiteral("ann@server.chama"));
        w.router->pop();
        QTest::mouseClick(s->registerButton(), Qt::LeftButton);
        // Only the factory for the reset was replaced, so the register button must open the real
        // screen.
        QVERIFY(qobject_cast<RegisterGroupScreen*>(w.router->currentPage()));
    }

    void screenshots_data() {
        addScreenshotLookColumns();
        // The new column comes after the look's own, and the rows append their value in the same
        // order. "full" is true for dark narrow and light wide looks, and false for dark wide and
        // light narrow ones.
        QTest::addColumn<bool>("full");
        // The screen with every option in two looks, with none in the others.
        addScreenshotLookRows(
            [](QTestData& row, const ScreenshotLook& look) { row << (look.dark != look.wide()); });
    }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        QFETCH(bool, full);
        prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RouterWorld w;
        if (full)
            w.session.server.on(
                "GET", "/v1/auth/options",
                FakeReply::success(Json::parse(
                    R"({"allowSignup":true,"requireEmailVerification":true,"googleClientId":"g"})")));
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        VORIMO_TRY_VERIFY(w.container().read(authOptionsProvider).hasValue());
        // The full picture also has a refused sign-in on it, so the banner is drawn together with
        // the optional buttons.
        if (full) {
            typeInto(s->emailField(), QStringLiteral("ann@server.chama"), Typing::AfterClearing,
                     TypingFocus::TakenFirst);
            w.session.server.on("POST", "/v1/auth/login",
                                FakeReply::failure(QStringLiteral("Incorrect user name or password."), 401));
            s->startSignIn();
            VORIMO_TRY_VERIFY(!s->isBusy());
        }
        // The suffix gives the picture with the options a name of its own beside the plain one.
        const QString name = ScreenshotLook{dark, size}.sized(QStringLiteral("login")) +
                             (full ? QStringLiteral("-full") : QString());
        QVERIFY(!saveScreenshot(w.window, name, size).isEmpty());
        prepareViews();
    }

    // A refused sign-in is heard: the banner is a notification named by the message, shown to
    // readers (what an AT-SPI reader speaks) once the events are quiet.
    void aRefusalIsAnnouncedInTheBanner() {
        RouterWorld w;
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        w.session.server.on("POST", "/v1/auth/login",
                            FakeReply::failure(QStringLiteral("Incorrect user name or password."), 401));
        // The fields are filled without sending, and the log is made after that, so typing does
        // not fill it with events of its own.
        signInByKeys(*s, QStringLiteral("ann@server.chama"), kSecret, SignInSent::NotYet);
        AccessibleEventLog log;
        s->startSignIn();
        VORIMO_TRY_VERIFY(!s->isBusy());
        QAccessibleInterface* banner = QAccessible::queryAccessibleInterface(s->banner());
        QCOMPARE(banner->role(), QAccessible::Notification);
        QCOMPARE(banner->text(QAccessible::Name), QStringLiteral("Incorrect user name or password."));
        QCOMPARE(banner->text(QAccessible::Description), QStringLiteral("Error"));
        // The show event is sent with a delay, so it is waited for. The name change is then
        // expected to be in the log already and is checked without a wait.
        VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification,
                                  QStringLiteral("Incorrect user name or password.")));
        QVERIFY(log.has(QAccessible::NameChanged, QAccessible::Notification,
                        QStringLiteral("Incorrect user name or password.")));
    }

    // A refused sign-in gives the keyboard back on the password, where the fix is typed (the
    // focus was taken while it ran): the reader hears the field, then the banner's message;
    // Shift+Tab goes to the email before it, and a corrected password signs in by Enter.
    void aRefusedSignInReturnsToThePassword() {
        RouterWorld w;
        QVERIFY(w.start());
        // Without an active window QApplication::focusWidget() is null, so the focus checks below
        // depend on this.
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window, vorimo::test::waitLimitMs()));
        LoginScreen* s = loginOf(w);
        w.session.server.on("POST", "/v1/auth/login",
                            FakeReply::failure(QStringLiteral("Incorrect user name or password."), 401));
        signInByKeys(*s, QStringLiteral("ann@server.chama"), kSecret, SignInSent::NotYet);
        AccessibleEventLog log;
        QTest::keyClick(s->passwordField()->editor(), Qt::Key_Return);
        // Meanwhile on the busy button: the way back to the password is a move a reader tells.
        QVERIFY(s->isBusy());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s->signInButton()));
        VORIMO_TRY_VERIFY(!s->isBusy());
        QLineEdit* password = s->passwordField()->editor();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(password));
        const QString refusal = QStringLiteral("Incorrect user name or password.");
        VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification, refusal));
        // Minus one stands for "not seen". The loop keeps the last focus event of the password but
        // the first show event of the banner, which is the strictest pair. With focus at 2 and 5
        // and the banner at 7 the test passes; another focus at 9 would fail it.
        qsizetype focused = -1;
        qsizetype told = -1;
        const QList<AccessibleEventRecord>& events = log.events();
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (events[i].type == QAccessible::Focus && events[i].object == password)
                focused = i;
            if (told < 0 && events[i].type == QAccessible::ObjectShow && events[i].name == refusal)
                told = i;
        }
        // Needed before the comparison: a focus that was not seen, at -1, would be less than a
        // banner event at 7 and pass.
        QVERIFY(focused >= 0);
        QVERIFY(focused < told);
        QTest::keyClick(password, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s->emailField()->editor()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(password));
        // A different refusal keeps the screen in place for the last check, so the focus can be
        // seen to return a second time.
        w.session.server.on("POST", "/v1/auth/login", FakeReply::failure(QStringLiteral("Try again."), 401));
        // Selecting the text first makes the typed password replace the old one; otherwise the
        // characters would be added to it.
        QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(password, QStringLiteral("Secret124"));
        QTest::keyClick(password, Qt::Key_Return);
        VORIMO_TRY_COMPARE(w.session.server.requestsTo(QStringLiteral("/v1/auth/login")).size(), 2);
        const RecordedRequest sent = w.session.server.requestsTo(QStringLiteral("/v1/auth/login")).last();
        QCOMPARE(QString::fromStdString(sent.json.value("password", std::string())),
                 QStringLiteral("Secret124"));
        VORIMO_TRY_VERIFY(!s->isBusy());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(password));
    }

    // The sign-in screen, fresh or after leaving the demo, starts on its first field, and Tab
    // walks its controls without stopping on an unnamed scroll area.
    void theSignInScreenStartsOnItsFirstField_data() {
        QTest::addColumn<bool>("afterTheDemo");
        QTest::newRow("fresh") << false;
        QTest::newRow("after leaving the demo") << true;
    }
    void theSignInScreenStartsOnItsFirstField() {
        QFETCH(bool, afterTheDemo);
        RouterWorld w;
        QVERIFY(w.start());
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window, vorimo::test::waitLimitMs()));
        if (afterTheDemo) {
            QVERIFY(w.signInDemo(true));
            // The old screen has to be gone before signing out, or the wait below could be met by
            // it and not by a new one.
            VORIMO_TRY_VERIFY(!loginOf(w));
            QVERIFY(await(w.auth().signOut()).ok());
        }
        VORIMO_TRY_VERIFY(loginOf(w));
        LoginScreen* s = loginOf(w);
        // Focus may settle a moment after the screen appears, so it is waited for.
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), s->emailField()->editor());
        for (int i = 0; i < 12; ++i) {
            // Each Tab goes to whichever widget has the focus now, so the walk follows the real
            // order. A stop on a scroll area fails with that widget's class name.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && focus->isVisible());
            QVERIFY2(!qobject_cast<QAbstractScrollArea*>(focus), focus->metaObject()->className());
        }
    }

    // "Show password" is the Tab stop after the password, a check box that says the text shows.
    void showPasswordIsInTheTabOrder() {
        RouterWorld w;
        QVERIFY(w.start());
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window, vorimo::test::waitLimitMs()));
        LoginScreen* s = loginOf(w);
        // Typing takes the focus into the password field first, which makes the next Tab leave
        // from there.
        typeInto(s->passwordField(), kSecret, Typing::AfterClearing, TypingFocus::TakenFirst);
        QTest::keyClick(s->passwordField()->editor(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused, s->passwordField()->eyeButton());
        QAccessibleInterface* eye = QAccessible::queryAccessibleInterface(focused);
        QCOMPARE(eye->role(), QAccessible::CheckBox);
        QCOMPARE(eye->text(QAccessible::Name), QStringLiteral("Show password"));
        QVERIFY(!eye->state().checked);
        // Space works the eye as it does a check box. The interface fetched earlier is asked
        // again, so the change has to show in its live state.
        QTest::keyClick(focused, Qt::Key_Space);
        QVERIFY(s->passwordField()->isTextVisible());
        QVERIFY(eye->state().checked);
    }
    // Tab from the email to the password field: the reader is told of the focus before the
    // editor's caret and selection events (told after them, orca moves there unspoken and the
    // focus is never read), and learns the field's label and that it is a password field, and
    // nothing of what it holds.
    void thePasswordFieldIsToldAsFocusedBeforeItsCaret() {
        RouterWorld w;
        QVERIFY(w.start());
        LoginScreen* s = loginOf(w);
        QVERIFY(s);
        // The field has to hold something beforehand: only then can its caret and selection, or
        // the text itself, turn up in the log.
        typeInto(s->passwordField(), kSecret, Typing::AfterClearing, TypingFocus::TakenFirst);
        QLineEdit* password = s->passwordField()->editor();
        // The focus is put back on the email and has arrived before the log begins, so the log
        // starts with what the Tab causes.
        s->emailField()->editor()->setFocus(Qt::OtherFocusReason);
        VORIMO_TRY_VERIFY(s->emailField()->editor()->hasFocus());
        AccessibleEventLog log;
        QTest::keyClick(s->emailField()->editor(), Qt::Key_Tab);
        VORIMO_TRY_VERIFY(password->hasFocus());
        // Finds the first event of whatever kind that the password editor sent; the loop stops
        // there. If that is a caret or selection event, the focus was told too late.
        qsizetype first = -1;
        const QList<AccessibleEventRecord>& events = log.events();
        for (qsizetype i = 0; i < events.size() && first < 0; ++i)
            if (events[i].object == password)
                first = i;
        QVERIFY(first >= 0);
        QCOMPARE(events[first].type, QAccessible::Focus);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(password);
        QCOMPARE(face->role(), QAccessible::EditableText);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Password"));
        QVERIFY(face->state().passwordEdit);
        QVERIFY(face->state().focused);
        // The value is empty for a reader although the editor holds the secret. The last line then
        // searches the whole log for it, across events from other widgets too.
        QCOMPARE(face->text(QAccessible::Value), QString());
        QVERIFY(!log.everything().join(u'|').contains(kSecret));
    }
};

// Both this class and the gated store use Q_OBJECT inside a .cpp file, so the generated code has
// to be included below them.
QTEST_MAIN(TestLoginScreen)
#include "TestLoginScreen.moc"
