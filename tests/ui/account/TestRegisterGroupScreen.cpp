/*
 * Drives the group registration form against a fake server: what each field accepts, the exact
 * body sent, and what the screen does with a token, a pending verification, a refusal or an answer
 * that comes too late. The tests build their own world, set the server's answer for the register
 * path, open the form above the sign-in screen and fill it with valid values. They then change one
 * thing and press the button or Enter. Results are read from the form, the router's stack, the
 * session and the server's list of requests. Since answers arrive asynchronously, a test waits for
 * the visible effect of an answer before it checks what should have stayed unchanged.
 */
#include "session/reporting/DetachedTask.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/TypeInto.h"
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
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kRegister = QStringLiteral("/v1/auth/register");

// The registration page pushed above the sign-in screen.
RegisterGroupScreen* openRegister(RouterWorld& w) {
    // Null means that the world did not start or that the page is not there, so callers check the
    // pointer before they use it.
    if (!w.start())
        return nullptr;
    startDetached(w.router->pushPage(new RegisterGroupScreen(w.container(), *w.router)));
    return w.page<RegisterGroupScreen>();
}

// Leaves phone and country alone, so they keep what the form starts with or what a test typed. The
// other four are cleared first, which lets a test call this again to repair a form it has spoiled.
void fillValid(RegisterGroupScreen& s) {
    typeInto(s.groupNameField(), QStringLiteral("Umoja Women"), Typing::AfterClearing,
             TypingFocus::TakenFirst);
    typeInto(s.nameField(), QStringLiteral("Asha Wanjiru"), Typing::AfterClearing, TypingFocus::TakenFirst);
    typeInto(s.emailField(), QStringLiteral("asha@umoja.co"), Typing::AfterClearing, TypingFocus::TakenFirst);
    typeInto(s.passwordField(), QStringLiteral("Secret123"), Typing::AfterClearing, TypingFocus::TakenFirst);
}

Json meOf(const QString& userName) {
    return meJson(userName, true);
}

} // namespace

class TestRegisterGroupScreen final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // One field changed from a valid form: its message, and what is sent.
    void fields_data() {
        // The first column is matched against the field's label. The last two matter only for rows
        // with an empty message, because a refused form has no body to look into.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // "" passes
        QTest::addColumn<QString>("bodyKey");
        QTest::addColumn<QString>("sent");
        QTest::newRow("two letters") << "Group name"
                                     << "ab"
                                     << "Enter your group's name"
                                     << ""
                                     << "";
        // Length counts after trimming: these three blanks are refused like the two letters above,
        // while "  abc " below keeps three letters and is sent as "abc".
        QTest::newRow("three blanks") << "Group name"
                                      << "   "
                                      << "Enter your group's name"
                                      << ""
                                      << "";
        QTest::newRow("three letters, trimmed") << "Group name"
                                                << "  abc "
                                                << ""
                                                << "groupName"
                                                << "abc";
        // The name goes out without any change of case, small first letters included.
        QTest::newRow("words kept as typed") << "Group name"
                                             << "umoja women group"
                                             << ""
                                             << "groupName"
                                             << "umoja women group";
        QTest::newRow("blank name") << "Your name"
                                    << "  "
                                    << "Enter your name"
                                    << ""
                                    << "";
        QTest::newRow("e-mail trimmed") << "Email"
                                        << " a@b.co "
                                        << ""
                                        << "email"
                                        << "a@b.co";
        QTest::newRow("one-letter domain part") << "Email"
                                                << "a@b.c"
                                                << "Enter a valid email"
                                                << ""
                                                << "";
        QTest::newRow("two at signs") << "Email"
                                      << "a@b@c.co"
                                      << "Enter a valid email"
                                      << ""
                                      << "";
        // The three refused passwords break one condition each: no digit here, one character short
        // with "abcde12", no letter with "12345678".
        QTest::newRow("eight letters") << "Password"
                                       << "abcdefgh"
                                       << "Use 8+ characters with letters and numbers"
                                       << ""
                                       << "";
        QTest::newRow("seven characters") << "Password"
                                          << "abcde12"
                                          << "Use 8+ characters with letters and numbers"
                                          << ""
                                          << "";
        QTest::newRow("eight digits") << "Password"
                                      << "12345678"
                                      << "Use 8+ characters with letters and numbers"
                                      << ""
                                      << "";
        // Blanks count towards the length and are sent. The text has 9 characters as typed but
        // only 7 when trimmed, so trimming the password would turn this row into a refusal.
        QTest::newRow("blanks kept") << "Password"
                                     << " abc 123 "
                                     << ""
                                     << "password"
                                     << " abc 123 ";
        // Only the outer blanks go; those between the groups of digits stay.
        QTest::newRow("phone trimmed") << "Phone (optional)"
                                       << " 0712 000 111 "
                                       << ""
                                       << "phone"
                                       << "0712 000 111";
        QTest::newRow("country trimmed") << "Country"
                                         << " Uganda "
                                         << ""
                                         << "country"
                                         << "Uganda";
    }
    void fields() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, bodyKey);
        QFETCH(QString, sent);
        RouterWorld w;
        // A refusal keeps the form on the page, and its text in the error box marks the moment
        // when the answer has been handled.
        w.session.server.on("POST", kRegister, FakeReply::failure(QStringLiteral("Stop here.")));
        RegisterGroupScreen* s = openRegister(w);
        QVERIFY(s);
        fillValid(*s);
        TextField* target = nullptr;
        // Looks the field up by its label, so a changed label leaves the target null and the row
        // fails here until the table is changed too.
        for (TextField* f : {s->groupNameField(), s->nameField(), s->emailField(), s->phoneField(),
                             s->passwordField(), s->countryField()})
            if (f->label() == field)
                target = f;
        QVERIFY(target);
        typeInto(target, text, Typing::AfterClearing, TypingFocus::TakenFirst);
        QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
        // Compared without waiting: the form checks its fields during the click itself. Rows that
        // pass expect an empty message.
        QCOMPARE(target->errorText(), message);
        // Asks the server anew at each call, so the waiting comparison further down sees requests
        // as they arrive.
        const auto requests = [&] { return w.session.server.requestsTo(kRegister); };
        if (!message.isEmpty()) {
            QVERIFY(!s->isBusy());
            // The refused press sent nothing: the valid one after it is the first to arrive,
            // counted once its refusal is shown. Typed right, the field loses its message at once.
            fillValid(*s);
            QCOMPARE(target->errorText(), QString());
            QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
            VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Stop here.")));
            QVERIFY(networkQuiet());
            // Had the refused press sent a request as well, there would be two by now. The wait
            // for a quiet network gives a stray one time to arrive before the count.
            QCOMPARE(requests().size(), 1);
            QCOMPARE(QString::fromStdString(requests().first().json.value("password", std::string())),
                     QStringLiteral("Secret123"));
            QCOMPARE(QString::fromStdString(requests().first().json.value("groupName", std::string())),
                     QStringLiteral("Umoja Women"));
            return;
        }
        // The request has to be there before first() is called, since first() must not be used on
        // an empty list.
        VORIMO_TRY_COMPARE(requests().size(), 1);
        const Json body = requests().first().json;
        QCOMPARE(QString::fromStdString(body.at(bodyKey.toStdString()).get<std::string>()), sent);
        // The form is busy until its answer is in, so the refusal is awaited before the busy flag
        // is checked.
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(QStringLiteral("Stop here.")));
        QVERIFY(!s->isBusy());
        // A refusal keeps what was typed.
        QCOMPARE(target->text(), text);
    }

    // The whole body, in order; an empty phone and an emptied country travel as null.
    void bodyWithNulls() {
        RouterWorld w;
        w.session.server.on("POST", kRegister, FakeReply::failure(QStringLiteral("No.")));
        RegisterGroupScreen* s = openRegister(w);
        QVERIFY(s);
        // The country starts out filled in, so a null country in the body can only come from the
        // user emptying the field.
        QCOMPARE(s->countryField()->text(), QStringLiteral("Kenya"));
        fillValid(*s);
        // Blanks alone count as emptied: three of them become null in the body, not "   " and not
        // an empty string.
        typeInto(s->countryField(), QStringLiteral("   "), Typing::AfterClearing, TypingFocus::TakenFirst);
        // Enter in any field submits.
        QTest::keyClick(s->countryField()->editor(), Qt::Key_Return);
        VORIMO_TRY_COMPARE(w.session.server.requestsTo(kRegister).size(), 1);
        // Comparing the dumped text instead of single values also catches an extra, missing or
        // moved key. The phone was never touched, so its null comes from an empty field.
        QCOMPARE(QString::fromStdString(w.session.server.requestsTo(kRegister).first().json.dump()),
                 QStringLiteral(R"({"groupName":"Umoja Women","name":"Asha Wanjiru","email":"asha@umoja.co",)"
                                R"("password":"Secret123","phone":null,"country":null,"client":"mobile"})"));
    }

    // A token signs in at once: no verification page, the router takes the user in.
    void tokenSignsIn() {
        RouterWorld w;
        w.session.server.on("POST", kRegister,
                            FakeReply::success(Json::object(
                                {{"token", "tok-r"}, {"me", meOf(QStringLiteral("asha@umoja.co"))}})));
        RegisterGroupScreen* s = openRegister(w);
        QVERIFY(s);
        fillValid(*s);
        QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.session.signedIn());
        // Only the home route is left: the form and the sign-in screen beneath it are both gone,
        // so there is no way back into them.
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/home"});
        QCOMPARE(w.session.signedIn()->session.token, QStringLiteral("tok-r"));
        QCOMPARE(w.session.settings().lastUserName, std::optional<QString>(QStringLiteral("asha@umoja.co")));
    }

    // Pending verification: "Almost there" above a form that stays busy until it closes.
    void pendingOpensVerification() {
        RouterWorld w;
        w.session.server.on(
            "POST", kRegister,
            FakeReply::success(
                Json::parse(R"({"pendingVerification":"TRUE","email":"asha@mail.co","devCode":"424242"})")));
        RegisterGroupScreen* s = openRegister(w);
        QVERIFY(s);
        fillValid(*s);
        QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.page<VerifyEmailScreen>());
        VerifyEmailScreen* v = w.page<VerifyEmailScreen>();
        QCOMPARE(v->frame()->titleLabel()->text(), QStringLiteral("Almost there"));
        QCOMPARE(v->args().email, QStringLiteral("asha@mail.co"));
        // The answer holds no password; this one comes from the form and is handed to the
        // verification page.
        QCOMPARE(v->args().password, QStringLiteral("Secret123"));
        QCOMPARE(v->args().devCode, std::optional<QString>(QStringLiteral("424242")));
        QVERIFY(v->args().fromRegister);
        // Routes appear in the stack by path, pushed widgets as "(page)": here the form and the
        // verification page above the sign-in screen.
        QCOMPARE(w.router->stack(), (QStringList{"/login", "(page)", "(page)"}));
        // The form waits for the page it opened. While it does, its fields and buttons are off, so
        // the registration under verification can't be changed or sent again.
        QVERIFY(s->isBusy());
        QVERIFY(s->createButton()->isBusy());
        QVERIFY(!s->emailField()->isEnabled());
        QVERIFY(!s->signInButton()->isEnabled());
        QTest::mouseClick(v->frame()->backButton(), Qt::LeftButton);
        // The same object comes back, not a rebuilt form. Leaving the verification page unfinished
        // ends the busy state and is not reported as an error.
        QCOMPARE(w.page<RegisterGroupScreen>(), s);
        VORIMO_TRY_VERIFY(!s->isBusy());
        QVERIFY(s->emailField()->isEnabled());
        QCOMPARE(s->error(), std::nullopt);
    }

    // Neither a token nor a pending e-mail, and a 2xx refusal: the error box, busy cleared.
    void notSignedIn_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        // An empty token counts as no token, even though the answer reports success.
        QTest::newRow("neither") << QByteArray(R"({"success":true,"data":{"token":""}})")
                                 << RegisterGroupScreen::kNotSignedIn;
        // The flag alone is not enough: without an address there is nothing to open the
        // verification page with, so this ends like an answer without a token.
        QTest::newRow("pending without an e-mail")
            << QByteArray(R"({"success":true,"data":{"pendingVerification":true}})")
            << RegisterGroupScreen::kNotSignedIn;
        // A refusal outweighs a token in the same answer, even with status 200: the message is
        // shown and nobody is signed in.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"That e-mail is taken.",
                                              "data":{"token":"tok"}})")
                                       << "That e-mail is taken.";
        // With no message from the server the box shows the general text of the account interface,
        // so it is never empty.
        QTest::newRow("success false, no message")
            << QByteArray(R"({"success":false})") << AccountApi::kRequestFailed;
        QTest::newRow("a 409") << QByteArray(R"({"success":false,"message":"Group exists."})")
                               << "Group exists.";
    }
    void notSignedIn() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        RouterWorld w;
        // The status hangs on the row's tag, not on a column. Renaming "a 409" in the table alone
        // would make that row run with status 200.
        const int status = QByteArray(QTest::currentDataTag()) == "a 409" ? 409 : 200;
        w.session.server.on("POST", kRegister, FakeReply::json(Json::parse(answer.toStdString()), status));
        RegisterGroupScreen* s = openRegister(w);
        QVERIFY(s);
        fillValid(*s);
        QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(s->error(), std::optional<QString>(message));
        QVERIFY(!s->isBusy());
        QVERIFY(!w.session.signedIn());
        // The form is still on top of the sign-in screen, so the user can correct it and try
        // again.
        QCOMPARE(w.router->stack(), (QStringList{"/login", "(page)"}));
        QVERIFY(s->errorBox()->isVisible());
    }

    // While a registration runs a second press or Enter sends nothing and the text button is
    // off; the back arrow still returns, and the late answer does nothing.
    void backWhileBusy() {
        RouterWorld w;
        // The server holds the answer back until answerPending(), which keeps the form busy for as
        // long as the test needs.
        w.session.server.defer("POST", kRegister);
        RegisterGroupScreen* s = openRegister(w);
        QVERIFY(s);
        fillValid(*s);
        QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
        // The first request must have reached the server before the further presses, or the count
        // at the end could not tell one registration from two.
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        QVERIFY(s->isBusy());
        // Called directly, so that the guard against a second run is tested in the method itself
        // and not only through a button that may be disabled.
        s->startSubmit();
        QTest::keyClick(s->passwordField()->editor(), Qt::Key_Return);
        QVERIFY(!s->signInButton()->isEnabled());
        // A click on the disabled button must change nothing, so the stack still shows the form.
        QTest::mouseClick(s->signInButton(), Qt::LeftButton);
        QCOMPARE(w.router->stack(), (QStringList{"/login", "(page)"}));
        // Turns null when the screen is deleted. From the click on the back arrow onwards the
        // plain pointer must not be used.
        QPointer<RegisterGroupScreen> gone(s);
        QTest::mouseClick(s->frame()->backButton(), Qt::LeftButton);
        QCOMPARE(w.router->stack(), QStringList{"/login"});
        // The answer may only be released once the screen is gone; released earlier, it would
        // reach a living form and test something else.
        VORIMO_TRY_VERIFY(!gone);
        // A complete answer with a token, the kind that signs in when the form is still open. Only
        // such an answer can show that leaving the form gives up the sign-in.
        QVERIFY(w.session.server.answerPending(FakeReply::success(
            Json::object({{"token", "tok-late"}, {"me", meOf(QStringLiteral("asha@umoja.co"))}}))));
        // Checked once the late answer, and whatever it set off, has reached the program.
        QVERIFY(networkQuiet());
        QVERIFY(!w.session.signedIn());
        QCOMPARE(w.router->stack(), QStringList{"/login"});
        // Counted then too: a second registration started while the first ran would be in the log.
        QCOMPARE(w.session.server.requestsTo(kRegister).size(), 1);
        QCOMPARE(w.session.server.pendingCount(), 0);
    }

    // Reached from the sign-in screen's link; "Already registered? Sign in" returns there.
    void fromSignIn() {
        RouterWorld w;
        // Set before start(), so the answer is ready whenever the sign-in screen asks for its
        // options. The test expects the register link once sign-up is allowed.
        w.session.server.on("GET", "/v1/auth/options",
                            FakeReply::success(Json::parse(R"({"allowSignup":true})")));
        QVERIFY(w.start());
        LoginScreen* login = w.page<LoginScreen>();
        // The link is waited for, because the options come over the network after the screen is
        // already up.
        VORIMO_TRY_VERIFY(login->registerButton()->isVisible());
        QTest::mouseClick(login->registerButton(), Qt::LeftButton);
        RegisterGroupScreen* s = w.page<RegisterGroupScreen>();
        QVERIFY(s);
        QTest::mouseClick(s->signInButton(), Qt::LeftButton);
        QCOMPARE(w.router->stack(), QStringList{"/login"});
        // The old sign-in screen is uncovered, not built again, and opening the form from it has
        // not left it busy.
        QCOMPARE(w.page<LoginScreen>(), login);
        QVERIFY(!login->isBusy());
    }

    void screenshots_data() { addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The look is chosen before the world is built, so the widgets are created with it.
        prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RouterWorld w;
        w.session.server.on("POST", kRegister,
                            FakeReply::failure(QStringLiteral("A group named Umoja Women exists already.")));
        RegisterGroupScreen* s = openRegister(w);
        QVERIFY(s);
        fillValid(*s);
        // An address without a dot after the at sign is refused by the form itself, so at this
        // point the field shows its message and nothing has been sent.
        typeInto(s->emailField(), QStringLiteral("asha@umoja"), Typing::AfterClearing,
                 TypingFocus::TakenFirst);
        QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
        // The two looks picture different states: the light one keeps the message at the e-mail
        // field, the dark one corrects the address and shows the server's refusal in the error
        // box.
        if (dark) {
            typeInto(s->emailField(), QStringLiteral("asha@umoja.co"), Typing::AfterClearing,
                     TypingFocus::TakenFirst);
            QTest::mouseClick(s->createButton()->button(), Qt::LeftButton);
            // The picture may be taken only after the answer has arrived, or the error box would
            // be missing from it.
            VORIMO_TRY_VERIFY(s->error().has_value());
        }
        const QString name = ScreenshotLook{dark, size}.sized(QStringLiteral("register"));
        QVERIFY(!saveScreenshot(w.window, name, size).isEmpty());
        // Goes back to the look that initTestCase() set, since the brightness chosen above is not
        // tied to this test's world.
        prepareViews();
    }
};

// Supplies main() for this test program. The class with Q_OBJECT is defined in a source file and
// not in a header, so the generated moc code has to be included here, below the class.
QTEST_MAIN(TestRegisterGroupScreen)
#include "TestRegisterGroupScreen.moc"
