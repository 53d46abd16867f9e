/*
 * Tests the screen where a code sent by email is typed in to confirm an account, with a router and
 * a fake server behind it. Most tests open the screen directly through openVerify; two reach it as
 * a user would, from registration and from a refused sign-in. Completing the sixth digit starts
 * the confirmation by itself, so setting the field's text is often what sends the request. The
 * countdown that blocks a new code is stepped by hand instead of waited out. Replies are
 * registered or deferred before the action that needs them, and the request log then shows what
 * went out and how often.
 */
#include "session/reporting/DetachedTask.h"
#include "session/secrets/FailingSecureStore.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/SignInByKeys.h"
#include "ui/account/AuthFrame.h"
#include "ui/account/AuthMessage.h"
#include "ui/account/BusyButton.h"
#include "ui/account/LoginScreen.h"
#include "ui/account/RegisterGroupScreen.h"
#include "ui/account/VerifyEmailScreen.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The paths serve both to register replies and to look requests up in the log, so the two cannot
// drift apart.
const QString kVerify = QStringLiteral("/v1/auth/verify-email");
const QString kResend = QStringLiteral("/v1/auth/resend-code");
const QString kEmail = QStringLiteral("asha@umoja.co");

// Starts the router world and pushes the screen on top of the sign-in page, giving null if the
// start fails. A devCode makes the screen open with a test mode message. Reply registration is
// left to the caller, since opening the screen needs none for these two paths.
VerifyEmailScreen* openVerify(RouterWorld& w, std::optional<QString> devCode = std::nullopt,
                              bool fromRegister = false) {
    if (!w.start())
        return nullptr;
    VerifyEmailArgs args;
    args.email = kEmail;
    args.password = QStringLiteral("Secret123");
    args.devCode = std::move(devCode);
    args.fromRegister = fromRegister;
    // The push is started without waiting for its result, and the page is looked up straight
    // after.
    startDetached(w.router->pushPage(new VerifyEmailScreen(w.container(), *w.router, args)));
    return w.page<VerifyEmailScreen>();
}

// Calls the step directly, so a full countdown from 60 takes sixty calls and not a minute. It does
// nothing when the countdown is already at 0.
void runOutCountdown(VerifyEmailScreen& s) {
    while (s.secondsLeft() > 0)
        s.stepCountdown();
}

// A complete sign-in answer: a token together with the user it belongs to. The token's text is
// looked for in the session later.
FakeReply signedInReply() {
    return FakeReply::success(Json::object({{"token", "tok-v"}, {"me", meJson(kEmail, true)}}));
}

} // namespace

// Each test builds its own RouterWorld, so pages, session and request log start fresh. Only the
// look set by prepareViews is shared between tests.
class TestVerifyEmailScreen final : public QObject {
    Q_OBJECT

private slots:
    // Sets the default look once for all tests; the screenshot test changes it and has to put it
    // back.
    void initTestCase() { prepareViews(); }

    // What is typed or pressed, and whether a confirmation goes out.
    void code_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("press");
        QTest::addColumn<QString>("sent"); // "" for nothing sent
        QTest::addColumn<QString>("error");
        QTest::newRow("six digits confirm alone") << "123456" << false << "123456"
                                                  << "Wrong code.";
        // Six characters are not enough, they must all be digits. Nothing is sent, and no error is
        // shown either until Confirm is pressed, as the next row has it.
        QTest::newRow("a letter among six") << "12a456" << false << ""
                                            << "";
        QTest::newRow("a letter among six, Confirm")
            << "12a456" << true << "" << VerifyEmailScreen::kEnterCode;
        QTest::newRow("five digits, Confirm") << "12345" << true << "" << VerifyEmailScreen::kEnterCode;
        // The sixth digit sends the code and the seventh is dropped, so "1234567" is confirmed as
        // "123456" and only once.
        QTest::newRow("at most six characters") << "1234567" << false << "123456"
                                                << "Wrong code.";
    }
    void code() {
        QFETCH(QString, typed);
        QFETCH(bool, press);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        RouterWorld w;
        // The server refuses every code, which keeps the screen open so that its state can be
        // examined afterwards.
        w.session.server.on("POST", kVerify, FakeReply::failure(QStringLiteral("Wrong code."), 400));
        VerifyEmailScreen* s = openVerify(w);
        QVERIFY(s);
        // The screen has to focus the code field by itself, so that typing can start at once.
        VORIMO_TRY_VERIFY(s->codeField()->editor()->hasFocus());
        QTest::keyClicks(s->codeField()->editor(), typed);
        if (press)
            QTest::mouseClick(s->confirmButton()->button(), Qt::LeftButton);
        if (!sent.isEmpty()) {
            VORIMO_TRY_COMPARE(w.session.server.requestsTo(kVerify).size(), 1);
            // The whole body is compared as text, so an added key or a changed order fails here
            // too.
            QCOMPARE(QString::fromStdString(w.session.server.requestsTo(kVerify).first().json.dump()),
                     QStringLiteral(R"({"email":"asha@umoja.co","code":"%1","client":"mobile"})").arg(sent));
        }
        // Where a code was sent, this waits for the refusal to arrive. Where none was, the error
        // is either absent or set on the spot.
        VORIMO_TRY_COMPARE(s->error().value_or(QString()), error);
        QVERIFY(!s->isBusy());
        // A refusal gives the haptic signal and keeps the code.
        QCOMPARE(w.haptics->count(HapticKind::MediumImpact), sent.isEmpty() ? 0 : 1);
        QCOMPARE(s->codeField()->text(), typed.left(6));
        if (sent.isEmpty()) {
            // What was refused sent nothing: a good code after it is the first to arrive,
            // counted once its refusal is shown.
            s->codeField()->setText(QStringLiteral("654321"));
            // Setting six digits has already started a confirmation, so this is a second call
            // while the first is out. The single request counted below shows that it was ignored.
            s->startConfirm();
            VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Wrong code.")));
            QVERIFY(networkQuiet());
            QCOMPARE(w.session.server.requestsTo(kVerify).size(), 1);
            QCOMPARE(QString::fromStdString(
                         w.session.server.requestsTo(kVerify).first().json.value("code", std::string())),
                     QStringLiteral("654321"));
        }
    }

    // "Send again in 60s" down to "1s", then "Send a new code", enabled from there on.
    void countdownCaptions() {
        RouterWorld w;
        VerifyEmailScreen* s = openVerify(w);
        QVERIFY(s);
        QVERIFY(s->countdownTimer()->isActive());
        QCOMPARE(s->countdownTimer()->interval(), 1000);
        // Holds 61 captions in the end: the one at opening and one after each step. The caption at
        // index i belongs to 60 - i seconds, so index 59 is "1s" and index 60 is the enabled
        // button.
        QStringList captions{s->resendButton()->text()};
        QVERIFY(!s->resendButton()->isEnabled());
        for (int i = 0; i < 60; ++i) {
            s->stepCountdown();
            captions << s->resendButton()->text();
            // Checked at each step, so the button may not become enabled early, not even at 1.
            QCOMPARE(s->resendButton()->isEnabled(), s->secondsLeft() == 0);
        }
        QCOMPARE(captions.first(), QStringLiteral("Send again in 60s"));
        QCOMPARE(captions.at(1), QStringLiteral("Send again in 59s"));
        QCOMPARE(captions.at(59), QStringLiteral("Send again in 1s"));
        QCOMPARE(captions.at(60), QStringLiteral("Send a new code"));
        // One step more than there are seconds: the count must stay at 0 instead of going
        // negative, and the timer must have stopped.
        s->stepCountdown();
        QVERIFY(!s->countdownTimer()->isActive());
        QCOMPARE(s->secondsLeft(), 0);
        // Pressing it during the countdown sends nothing.
        QVERIFY(w.session.server.requestsTo(kResend).isEmpty());
    }

    void resend_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("info");
        QTest::newRow("retryAfter 30")
            << QByteArray(R"({"retryAfter":30})") << 30 << "A new code is on its way.";
        // Cut and not rounded: 12.7 gives 12, where rounding would give 13.
        QTest::newRow("retryAfter 12.7 is cut")
            << QByteArray(R"({"retryAfter":12.7})") << 12 << "A new code is on its way.";
        // Without a retryAfter the countdown starts again from the full 60 seconds.
        QTest::newRow("absent") << QByteArray(R"({})") << 60 << "A new code is on its way.";
        // A number sent as text counts as well, so "45" gives 45 seconds. The devCode replaces the
        // usual message with one that shows the code.
        QTest::newRow("test mode") << QByteArray(R"({"retryAfter":"45","devCode":"777111"})") << 45
                                   << "Test mode: your code is 777111";
    }
    void resend() {
        QFETCH(QByteArray, data);
        QFETCH(int, seconds);
        QFETCH(QString, info);
        RouterWorld w;
        w.session.server.on("POST", kResend, FakeReply::success(Json::parse(data.toStdString())));
        VerifyEmailScreen* s = openVerify(w);
        QVERIFY(s);
        // The button is disabled until the countdown ends, so a click before this would do
        // nothing.
        runOutCountdown(*s);
        QTest::mouseClick(s->resendButton(), Qt::LeftButton);
        // The count stands at 0 before the click, so it can reach the expected value only once the
        // answer has been applied. That makes the checks below valid without another wait.
        VORIMO_TRY_COMPARE(s->secondsLeft(), seconds);
        QCOMPARE(QString::fromStdString(w.session.server.requestsTo(kResend).first().json.dump()),
                 QStringLiteral(R"({"email":"asha@umoja.co","purpose":"verify"})"));
        QCOMPARE(s->info(), std::optional<QString>(info));
        QVERIFY(s->infoBox()->isVisible());
        QCOMPARE(s->resendButton()->text(), QStringLiteral("Send again in %1s").arg(seconds));
        QVERIFY(!s->resendButton()->isEnabled());
        QVERIFY(s->countdownTimer()->isActive());
        QVERIFY(!s->isBusy());
    }

    // A resend leaves the error in place (the new info stays hidden) and sets no busy state; a
    // failed one shows its message and leaves the button enabled at 0.
    void resendWithError() {
        RouterWorld w;
        w.session.server.on("POST", kResend, FakeReply::success(Json::object()));
        VerifyEmailScreen* s = openVerify(w, QStringLiteral("424242"));
        QVERIFY(s);
        // The wording at opening differs from the one after a resend, which leaves out "(no mail
        // server)".
        QCOMPARE(s->info(),
                 std::optional<QString>(QStringLiteral("Test mode (no mail server): your code is 424242")));
        QVERIFY(s->infoBox()->isVisible());
        // The code field is still empty, so this is refused on the screen without a request and
        // sets the error needed for the rest of the test.
        s->startConfirm();
        QCOMPARE(s->error(), std::optional<QString>(VerifyEmailScreen::kEnterCode));
        QVERIFY(!s->infoBox()->isVisible());
        runOutCountdown(*s);
        s->startResend();
        QVERIFY(!s->isBusy());
        // The empty answer has no retryAfter, hence 60. Reaching it shows that the resend
        // succeeded although the error is still there.
        VORIMO_TRY_COMPARE(s->secondsLeft(), 60);
        QCOMPARE(s->error(), std::optional<QString>(VerifyEmailScreen::kEnterCode));
        QCOMPARE(s->info(), std::optional<QString>(QStringLiteral("A new code is on its way.")));
        // The new message is stored but not shown, because an error takes precedence over it.
        QVERIFY(!s->infoBox()->isVisible());

        // Registering the path again replaces the earlier reply for the requests that follow.
        w.session.server.on("POST", kResend, FakeReply::failure(QStringLiteral("Too many codes."), 400));
        // The successful resend put the countdown back to 60, so it has to be run out again. The
        // third resend further down needs no such step, as a failure leaves it at 0.
        runOutCountdown(*s);
        s->startResend();
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Too many codes.")));
        QCOMPARE(s->secondsLeft(), 0);
        QVERIFY(s->resendButton()->isEnabled());
        QCOMPARE(s->resendButton()->text(), QStringLiteral("Send a new code"));
        // A 2xx refusal is a failure too.
        w.session.server.on("POST", kResend, FakeReply::failure(QStringLiteral("Not now.")));
        s->startResend();
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Not now.")));
        QCOMPARE(s->secondsLeft(), 0);
    }

    // Two presses while a resend is out send one request; so do two confirmations.
    void onePressOneRequest() {
        RouterWorld w;
        // Both answers are held back so that the second press surely comes while the first request
        // is still out. With immediate answers each press could rightly send its own.
        w.session.server.defer("POST", kResend);
        w.session.server.defer("POST", kVerify);
        VerifyEmailScreen* s = openVerify(w);
        QVERIFY(s);
        runOutCountdown(*s);
        QTest::mouseClick(s->resendButton(), Qt::LeftButton);
        QVERIFY(s->isResending());
        QVERIFY(!s->resendButton()->isEnabled());
        // Calling the method goes past the disabled button, so the screen's own check is tried
        // here; the click after it tries the button.
        s->startResend();
        QTest::mouseClick(s->resendButton(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        QVERIFY(w.session.server.answerPending(FakeReply::success(Json::parse(R"({"retryAfter":20})"))));
        // The answer's 20 seconds show that the first resend completed normally despite the extra
        // presses.
        VORIMO_TRY_COMPARE(s->secondsLeft(), 20);
        // Counted once the answer is shown and nothing is out: a second resend started
        // meanwhile would be in the log by now.
        QVERIFY(networkQuiet());
        QCOMPARE(w.session.server.requestsTo(kResend).size(), 1);
        QCOMPARE(w.session.server.pendingCount(), 0);

        // The sixth digit starts the confirmation and the screen is busy before setText returns,
        // which is why no wait is needed here.
        s->codeField()->setText(QStringLiteral("123456"));
        QVERIFY(s->isBusy());
        QVERIFY(!s->codeField()->isEnabled());
        // The same pair as for the resend: once past the button and once through it.
        s->startConfirm();
        QTest::mouseClick(s->confirmButton()->button(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        QVERIFY(w.session.server.answerPending(FakeReply::failure(QStringLiteral("Expired."), 400)));
        // Once the refusal is in, the screen is free again and shows the server's message.
        VORIMO_TRY_VERIFY(!s->isBusy());
        QCOMPARE(s->error(), std::optional<QString>(QStringLiteral("Expired.")));
        QVERIFY(networkQuiet());
        QCOMPARE(w.session.server.requestsTo(kVerify).size(), 1);
        QCOMPARE(w.session.server.pendingCount(), 0);
    }

    // A confirmation without a token: the message, on the screen, not signed in.
    void noToken_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no token") << QByteArray(R"({"success":true,"data":{"verified":true}})")
                                  << VerifyEmailScreen::kNotSignedIn;
        QTest::newRow("empty token") << QByteArray(R"({"success":true,"data":{"token":""}})")
                                     << VerifyEmailScreen::kNotSignedIn;
        // A token in a refused answer must not be used: success false wins, and the server's
        // message is shown in place of the general one.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"Code expired.",
                                               "data":{"token":"tok"}})")
                                       << "Code expired.";
    }
    void noToken() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        RouterWorld w;
        // The whole answer is given as it stands, success flag included, so that flag and data can
        // contradict each other.
        w.session.server.on("POST", kVerify, FakeReply::json(Json::parse(answer.toStdString())));
        VerifyEmailScreen* s = openVerify(w);
        QVERIFY(s);
        s->codeField()->setText(QStringLiteral("123456"));
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(message));
        QVERIFY(!s->isBusy());
        QVERIFY(!w.session.signedIn());
        // The sign-in page still lies underneath and the pushed screen, listed as "(page)", is
        // still on top, so the user can try again.
        QCOMPARE(w.router->stack(), (QStringList{"/login", "(page)"}));
        QCOMPARE(w.haptics->count(HapticKind::MediumImpact), 1);
    }

    // A sign-in the device cannot finish (its keychain refuses) says so on the screen.
    void deviceFailureShown() {
        // The store fails on writing only, and the server accepts the code, so the device is the
        // one thing that can stop this sign-in.
        RouterWorld w(true, std::make_shared<FailingSecureStore>(FailingSecureStore::Write));
        w.session.server.on("POST", kVerify, signedInReply());
        VerifyEmailScreen* s = openVerify(w);
        QVERIFY(s);
        s->codeField()->setText(QStringLiteral("123456"));
        VORIMO_TRY_VERIFY(s->error().has_value());
        // The wording is left open; what matters is that there is some message to read.
        QVERIFY(!s->error()->isEmpty());
        QVERIFY(!s->isBusy());
        QCOMPARE(w.page<VerifyEmailScreen>(), s);
    }

    // Sign-in, registration, verification: a confirmation signs in and leaves no page behind.
    void successLeavesNothing() {
        RouterWorld w;
        // The sign-in page offers registration only when the server allows it, so this reply is
        // needed for the button to appear, and the test waits for it.
        w.session.server.on("GET", "/v1/auth/options",
                            FakeReply::success(Json::parse(R"({"allowSignup":true})")));
        w.session.server.on(
            "POST", "/v1/auth/register",
            FakeReply::success(Json::parse(R"({"pendingVerification":true,"email":"asha@umoja.co"})")));
        w.session.server.on("POST", kVerify, signedInReply());
        QVERIFY(w.start());
        // These pointers clear themselves when a page is deleted, which is how the end of the test
        // can tell that no page was left alive.
        QPointer<LoginScreen> login = w.page<LoginScreen>();
        VORIMO_TRY_VERIFY(login->registerButton()->isVisible());
        QTest::mouseClick(login->registerButton(), Qt::LeftButton);
        QPointer<RegisterGroupScreen> reg = w.page<RegisterGroupScreen>();
        QVERIFY(reg);
        reg->groupNameField()->setText(QStringLiteral("Umoja"));
        reg->nameField()->setText(QStringLiteral("Asha"));
        reg->emailField()->setText(kEmail);
        reg->passwordField()->setText(QStringLiteral("Secret123"));
        reg->startSubmit();
        VORIMO_TRY_VERIFY(w.page<VerifyEmailScreen>());
        QPointer<VerifyEmailScreen> s = w.page<VerifyEmailScreen>();
        QCOMPARE(s->frame()->titleLabel()->text(), QStringLiteral("Almost there"));
        QCOMPARE(s->frame()->subtitleLabel()->text(),
                 QStringLiteral("We sent a 6-digit code to asha@umoja.co."));
        // Typing the last digit is enough; Confirm is never pressed on this path.
        QTest::keyClicks(s->codeField()->editor(), QStringLiteral("654321"));
        VORIMO_TRY_VERIFY(w.session.signedIn());
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/home"});
        // Being off the stack is not enough, the pages must be deleted too. That may come a little
        // later than the stack change, hence the wait.
        VORIMO_TRY_VERIFY(!s && !reg && !login);
        QVERIFY(!w.router->canPop());
        // The session carries the token from the confirmation, and the address is remembered as
        // the last user name.
        QCOMPARE(w.session.signedIn()->session.token, QStringLiteral("tok-v"));
        QCOMPARE(w.session.settings().lastUserName, std::optional<QString>(kEmail));
        QCOMPARE(w.session.server.requestsTo(kVerify).size(), 1);
    }

    // From the sign-in screen's "email_unverified": "Confirm your email"; back returns idle.
    void fromSignIn() {
        RouterWorld w;
        // The code in the data decides where to go: a 403 with email_unverified leads to the
        // verification screen and not to an error on the sign-in page.
        w.session.server.on("POST", "/v1/auth/login",
                            FakeReply::json(Json::parse(R"({"success":false,"message":"Verify first",
                                "data":{"code":"email_unverified","email":"asha@umoja.co"}})"),
                                            403));
        QVERIFY(w.start());
        LoginScreen* login = w.page<LoginScreen>();
        // Only fills the form in; the sign-in is started by the next call.
        signInByKeys(*login, kEmail, QStringLiteral("Secret123"), SignInSent::NotYet);
        login->startSignIn();
        VORIMO_TRY_VERIFY(w.page<VerifyEmailScreen>());
        VerifyEmailScreen* s = w.page<VerifyEmailScreen>();
        QCOMPARE(s->frame()->titleLabel()->text(), QStringLiteral("Confirm your email"));
        QVERIFY(!s->args().fromRegister);
        // No devCode came with the answer, so there is nothing to announce when the screen opens.
        QCOMPARE(s->info(), std::nullopt);
        QTest::mouseClick(s->frame()->backButton(), Qt::LeftButton);
        QCOMPARE(w.router->stack(), QStringList{"/login"});
        // The sign-in page has to become usable again after the way back, and "Verify first" must
        // not turn up there as an error.
        VORIMO_TRY_VERIFY(!login->isBusy());
        QCOMPARE(login->error(), std::nullopt);
    }

    void screenshots_data() { addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The look has to be set before the world is built, so that the widgets are created with
        // it.
        prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RouterWorld w;
        w.session.server.on("POST", kVerify,
                            FakeReply::failure(QStringLiteral("That code is not right."), 400));
        // The light picture is opened as if from registration and the dark one as if from sign-in,
        // so the two looks cover both values of fromRegister.
        VerifyEmailScreen* s = openVerify(w, QStringLiteral("424242"), !dark);
        QVERIFY(s);
        // Seventeen steps bring the count from 60 to 43, so the picture shows a countdown under
        // way.
        for (int i = 0; i < 17; ++i)
            s->stepCountdown();
        // The dark picture shows a refusal: six digits go out and come back with an error. The
        // light one stops at three digits, which sends nothing and leaves the test mode message
        // visible.
        if (dark) {
            s->codeField()->setText(QStringLiteral("111111"));
            VORIMO_TRY_VERIFY(s->error().has_value());
        } else {
            s->codeField()->setText(QStringLiteral("424"));
        }
        const QString name = ScreenshotLook{dark, size}.sized(QStringLiteral("verify"));
        QVERIFY(!saveScreenshot(w.window, name, size).isEmpty());
        // Puts the default look back for whatever runs next, as the setting outlives this test.
        prepareViews();
    }
};

// Supplies main() and the application object. The moc include must follow in this same source
// file, because the test class with Q_OBJECT is defined here.
QTEST_MAIN(TestVerifyEmailScreen)
#include "TestVerifyEmailScreen.moc"
