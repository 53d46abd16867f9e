/*
 * Drives the password reset page through a routed window and a fake server: the first step posts
 * the address to kForgot, the second posts code and password to kReset. A test builds its own
 * RouterWorld, opens the page with openForgot or from the sign-in screen, and uses requestCode
 * where it starts from the second step. Replies are registered before the press that needs them.
 * What the page shows is then compared with the server's request log, because input stopped on the
 * page leaves no entry there.
 */
#include "session/reporting/DetachedTask.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/ScreenshotLooks.h"
#include "ui/account/AuthFrame.h"
#include "ui/account/AuthMessage.h"
#include "ui/account/BusyButton.h"
#include "ui/account/ForgotPasswordScreen.h"
#include "ui/account/LoginScreen.h"
#include "ui/frame/Toast.h"
#include "ui/frame/ToastHost.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kForgot = QStringLiteral("/v1/auth/forgot-password");
const QString kReset = QStringLiteral("/v1/auth/reset-password");

// Returns null when the world does not start, so callers check the pointer before they use it.
// QVERIFY cannot stand in here: it returns without a value, which a function with a result does
// not allow.
ForgotPasswordScreen* openForgot(RouterWorld& w, const QString& email) {
    if (!w.start())
        return nullptr;
    // The push is started and not awaited, so the lookup on the next line counts on the page being
    // on the router as soon as the push has begun.
    startDetached(w.router->pushPage(new ForgotPasswordScreen(w.container(), *w.router, email)));
    return w.page<ForgotPasswordScreen>();
}

// Sends the code and waits for the second step.
bool requestCode(RouterWorld& w, ForgotPasswordScreen& s) {
    w.session.server.on("POST", kForgot, FakeReply::success(Json::object()));
    QTest::mouseClick(s.actionButton()->button(), Qt::LeftButton);
    // Both conditions matter: the second step has to be reached and the request finished, or the
    // caller's next press would meet a page that is still busy.
    return waitUntil([&] { return s.isSent() && !s.isBusy(); });
}

} // namespace

class TestForgotPasswordScreen final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // A blank address sends nothing.
    void blankEmail_data() {
        QTest::addColumn<QString>("email");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void blankEmail() {
        QFETCH(QString, email);
        RouterWorld w;
        ForgotPasswordScreen* s = openForgot(w, email);
        QVERIFY(s);
        // The field keeps the blanks it was opened with, so "   " has to be caught when Enter is
        // pressed, not when the page opens.
        QCOMPARE(s->emailField()->text(), email);
        QTest::keyClick(s->emailField()->editor(), Qt::Key_Return);
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Enter your email address.")));
        QVERIFY(!s->isBusy());
        QVERIFY(!s->isSent());
        QVERIFY(w.session.server.requestsTo(kForgot).isEmpty());
    }

    // After "Send code": the information (test-mode code or "If ... has an account"), the second
    // step, and the address fixed for good.
    void sendCode_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("info");
        // A reply without devCode gives the cautious sentence with the address in it, while a
        // devCode of "918273" is shown to the user directly.
        QTest::newRow("mail sent") << QByteArray(R"({})")
                                   << "If ann@umoja.co has an account, a code is on its way.";
        QTest::newRow("test mode") << QByteArray(R"({"devCode":"918273"})")
                                   << "Test mode (no mail server): your code is 918273";
    }
    void sendCode() {
        QFETCH(QByteArray, data);
        QFETCH(QString, info);
        RouterWorld w;
        w.session.server.on("POST", kForgot, FakeReply::success(Json::parse(data.toStdString())));
        ForgotPasswordScreen* s = openForgot(w, QStringLiteral(" ann@umoja.co "));
        QVERIFY(s);
        QCOMPARE(s->frame()->subtitleLabel()->text(),
                 QStringLiteral("We'll email you a code to set a new one."));
        QVERIFY(!s->codeField()->isVisible());
        QCOMPARE(s->actionButton()->button()->text(), QStringLiteral("Send code"));
        QTest::mouseClick(s->actionButton()->button(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(s->isSent());
        VORIMO_TRY_VERIFY(!s->isBusy());
        QCOMPARE(QString::fromStdString(w.session.server.requestsTo(kForgot).first().json.dump()),
                 QStringLiteral(R"({"email":"ann@umoja.co"})"));
        QCOMPARE(s->info(), std::optional<QString>(info));
        QVERIFY(s->infoBox()->isVisible());
        QCOMPARE(s->frame()->subtitleLabel()->text(),
                 QStringLiteral("Enter the code and choose a new password."));
        QCOMPARE(s->actionButton()->button()->text(), QStringLiteral("Set new password"));
        QVERIFY(s->codeField()->isVisible());
        QVERIFY(s->passwordField()->isVisible());
        QVERIFY(!s->emailField()->isEnabled());
        // Still fixed after a refused reset.
        w.session.server.on("POST", kReset, FakeReply::failure(QStringLiteral("Wrong code."), 400));
        s->codeField()->setText(QStringLiteral("123456"));
        s->passwordField()->setText(QStringLiteral("Better456"));
        s->startAction();
        // Waiting for the message ensures the refusal has been handled. By then the code field is
        // open for another try while the address stays locked, so the two follow different rules.
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Wrong code.")));
        QVERIFY(!s->emailField()->isEnabled());
        QVERIFY(s->codeField()->isEnabled());
    }

    // The code is checked before the password; neither check sends anything.
    void checks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        const QString code = QStringLiteral("Enter the 6-digit code from the email.");
        const QString weak = QStringLiteral("Use at least 8 characters, with letters and numbers.");
        // The rows break one rule at a time, but for the second. "12345" is a digit short, and
        // "12a45b" has six characters that are not all digits. "123" with "abc" breaks both rules
        // and must give the code's message, which proves the order. "abcdefgh" lacks a number,
        // "abc1234" has only seven characters and "12345678" lacks a letter.
        QTest::newRow("five digits") << "12345"
                                     << "Better456" << code;
        QTest::newRow("short code and weak password") << "123"
                                                      << "abc" << code;
        QTest::newRow("letters in the code") << "12a45b"
                                             << "Better456" << code;
        QTest::newRow("eight letters") << "123456"
                                       << "abcdefgh" << weak;
        QTest::newRow("seven characters") << "123456"
                                          << "abc1234" << weak;
        QTest::newRow("digits only") << "123456"
                                     << "12345678" << weak;
    }
    void checks() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, message);
        RouterWorld w;
        ForgotPasswordScreen* s = openForgot(w, QStringLiteral("ann@umoja.co"));
        QVERIFY(s);
        QVERIFY(requestCode(w, *s));
        s->codeField()->setText(code);
        s->passwordField()->setText(password);
        QTest::keyClick(s->passwordField()->editor(), Qt::Key_Return);
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(message));
        // The information from the first step gives way to the error, so the two are not on screen
        // together.
        QVERIFY(!s->infoBox()->isVisible());
        QVERIFY(w.session.server.requestsTo(kReset).isEmpty());
        QVERIFY(!s->isBusy());
    }

    // A refused reset keeps the page, the code and the password; a second press while one runs
    // sends nothing.
    void refused() {
        RouterWorld w;
        ForgotPasswordScreen* s = openForgot(w, QStringLiteral("ann@umoja.co"));
        QVERIFY(s);
        QVERIFY(requestCode(w, *s));
        // The deferred reply keeps the reset under way until answerPending, which leaves time to
        // look at the locked fields and to press again.
        w.session.server.defer("POST", kReset);
        s->codeField()->setText(QStringLiteral("123456"));
        // The blanks around the password are part of it: the request below must carry " Better456
        // " unchanged, unlike the address, which is trimmed.
        s->passwordField()->setText(QStringLiteral(" Better456 "));
        QTest::mouseClick(s->actionButton()->button(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        QVERIFY(s->isBusy());
        QVERIFY(!s->codeField()->isEnabled());
        s->startAction();
        QTest::keyClick(s->passwordField()->editor(), Qt::Key_Return);
        QCOMPARE(QString::fromStdString(w.session.server.requestsTo(kReset).first().json.dump()),
                 QStringLiteral(R"({"email":"ann@umoja.co","code":"123456","password":" Better456 "})"));
        QVERIFY(w.session.server.answerPending(FakeReply::failure(QStringLiteral("Code expired."))));
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Code expired.")));
        // Counted once the answer is shown and nothing is out: a second reset started
        // meanwhile would be in the log by now.
        QVERIFY(networkQuiet());
        QCOMPARE(w.session.server.requestsTo(kReset).size(), 1);
        QCOMPARE(w.session.server.pendingCount(), 0);
        QVERIFY(!s->isBusy());
        QCOMPARE(w.page<ForgotPasswordScreen>(), s);
        QCOMPARE(s->codeField()->text(), QStringLiteral("123456"));
        QCOMPARE(s->passwordField()->text(), QStringLiteral(" Better456 "));
        QVERIFY(s->isSent());
    }

    // From the sign-in screen with its address; a reset closes the page and the toast stays on
    // the sign-in screen.
    void toastAfterClosing() {
        RouterWorld w;
        w.session.server.on("GET", "/v1/auth/options",
                            FakeReply::success(Json::parse(R"({"requireEmailVerification":true})")));
        QVERIFY(w.start());
        LoginScreen* login = w.page<LoginScreen>();
        VORIMO_TRY_VERIFY(login->forgotButton()->isVisible());
        login->emailField()->setText(QStringLiteral("  ann@umoja.co "));
        QTest::mouseClick(login->forgotButton(), Qt::LeftButton);
        // A QPointer turns null when its object is destroyed, which is how the wait further down
        // learns that the page is really gone. A plain pointer would dangle there.
        QPointer<ForgotPasswordScreen> s = w.page<ForgotPasswordScreen>();
        QVERIFY(s);
        QCOMPARE(s->emailField()->text(), QStringLiteral("ann@umoja.co"));
        QVERIFY(requestCode(w, *s));
        w.session.server.on("POST", kReset, FakeReply::success(Json::object()));
        // The spy has to exist before the reset starts, since it records only signals emitted
        // after it was made.
        QSignalSpy shown(w.window.toastHost(), &ToastHost::toastShown);
        QCOMPARE(w.window.toastHost()->displayTime(), 4000);
        // Kept up for longer than any wait below, so only the closing page could take it away.
        const int longDisplay = 24 * 60 * 60 * 1000;
        w.window.toastHost()->setDisplayTime(longDisplay);
        s->codeField()->setText(QStringLiteral("123456"));
        s->passwordField()->setText(QStringLiteral("Better456"));
        s->startAction();
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/login"});
        // The toast is looked at only after the page has been destroyed, because the point is that
        // it outlives the page that raised it.
        VORIMO_TRY_VERIFY(!s);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), ForgotPasswordScreen::kChanged);
        QCOMPARE(shown.first().at(1).toBool(), false);
        QVERIFY(w.window.toastHost()->current());
        QCOMPARE(w.window.toastHost()->current()->message(), ForgotPasswordScreen::kChanged);
        QVERIFY(w.window.toastHost()->current()->isVisible());
        // A timer still running with the long interval shows that the toast was not put on its way
        // out when the page closed.
        QVERIFY(w.window.toastHost()->expiryTimer()->isActive());
        QCOMPARE(w.window.toastHost()->expiryTimer()->interval(), longDisplay);
        // The same pointer as before means the sign-in screen stayed alive under the page and was
        // not built again.
        QCOMPARE(w.page<LoginScreen>(), login);
        QVERIFY(!login->isBusy());
    }

    void screenshots_data() { addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RouterWorld w;
        ForgotPasswordScreen* s = openForgot(w, QStringLiteral("ann@umoja.co"));
        QVERIFY(s);
        // The dark looks show the second step with a half-typed code, the light ones the first
        // step, so the pictures cover both.
        if (dark) {
            QVERIFY(requestCode(w, *s));
            s->codeField()->setText(QStringLiteral("1234"));
            s->passwordField()->setText(QStringLiteral("Better456"));
        }
        const QString name = ScreenshotLook{dark, size}.sized(QStringLiteral("forgot"));
        QVERIFY(!saveScreenshot(w.window, name, size).isEmpty());
        // Puts the default look back, as initTestCase runs once and not before each data row.
        prepareViews();
    }
};

QTEST_MAIN(TestForgotPasswordScreen)
#include "TestForgotPasswordScreen.moc"
