/*
 * Drives the change-password screen inside a whole window with its router and a fake server, from
 * the texts in the fields to the request sent and the route left showing. Apart from the rule
 * test, which calls the password check directly, the tests start a RouterWorld, sign in and then
 * ask it for the screen. An account whose third meWith argument is true lands on the screen at
 * once and is forced to stay; otherwise the test pushes the screen over the profile. The server
 * answers a route as set by on(), or holds the request after defer() until answerPending(), which
 * lets a test look at the screen while work is running.
 */
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/ScreenshotLooks.h"
#include "ui/account/BusyButton.h"
#include "ui/account/ChangePasswordScreen.h"
#include "ui/account/NewPasswordRule.h"
#include "ui/frame/Toast.h"
#include "ui/frame/ToastHost.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TopBar.h"
#include "ui/views/AppCard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Sets the texts directly instead of typing them, replacing what the fields held. The validation
// test relies on such a change also clearing the new field's old message.
void fill(ChangePasswordScreen& s, const QString& current, const QString& next, const QString& confirm) {
    s.currentField()->setText(current);
    s.newField()->setText(next);
    s.confirmField()->setText(confirm);
}

// A server session whose password the fake server changes.
void acceptChanges(RouterWorld& w) {
    // The reply describes an account that is not forced to change its password. The route has to
    // be set before the save is pressed.
    w.session.server.on("POST", "/v1/auth/change-password", FakeReply::success(meWith(false, {})));
}

} // namespace

class TestChangePasswordScreen final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // Each row breaks at most one rule, save those that pin the order: "abc" is too short, has no
    // digit and equals the current password, yet only its length is reported.
    void rule_data() {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("problem"); // "" passes
        QTest::newRow("eight letters") << "abcdefgh"
                                       << "old"
                                       << "Mix letters and numbers";
        QTest::newRow("eight digits") << "12345678"
                                      << "old"
                                      << "Mix letters and numbers";
        // Exactly 8 characters with a single digit: the least that passes both the length and the
        // mix.
        QTest::newRow("seven letters and a digit") << "abcdefg1"
                                                   << "old"
                                                   << "";
        // Letters, digits and a sign, but 7 characters, so the length alone refuses it.
        QTest::newRow("seven characters") << "abc123!"
                                          << "old"
                                          << "Use at least 8 characters";
        QTest::newRow("empty") << ""
                               << ""
                               << "Use at least 8 characters";
        // Five accented letters and four digits make 9 characters, so the length passes; the mix
        // still refuses it, as accented letters do not count as letters here. The escape takes
        // exactly four hex digits, so 1234 stays outside it.
        QTest::newRow("accented letters and digits")
            << QString::fromUtf8("\u00e9\u00e8\u00e0\u00fc\u00f61234") << "old"
            << "Mix letters and numbers";
        QTest::newRow("same as the current one") << "Secret123"
                                                 << "Secret123"
                                                 << "Choose a different password";
        // The comparison with the current password is exact, so one capital letter makes it a
        // different one.
        QTest::newRow("differs only in case") << "secret123"
                                              << "Secret123"
                                              << "";
        // 2 + 4 + 2 = 8 characters: it passes only because the blanks are counted, while a trimmed
        // "ab12" would be too short.
        QTest::newRow("blanks count") << "  ab12  "
                                      << "old"
                                      << "";
        QTest::newRow("length before the mix") << "abc"
                                               << "abc"
                                               << "Use at least 8 characters";
    }
    void rule() {
        QFETCH(QString, next);
        QFETCH(QString, current);
        QFETCH(QString, problem);
        // No problem comes back as no value and turns into a null QString, which compares equal to
        // the table's empty one.
        QCOMPARE(newPasswordProblem(next, current).value_or(QString()), problem);
    }

    // Pushed from the profile: a back arrow, no notice; a save pops with a toast.
    void voluntary() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {})));
        // Going to the profile first gives the pushed screen something beneath it, so a pop has a
        // page to return to.
        w.router->go(QStringLiteral("/profile"));
        w.router->push(QStringLiteral("/change-password"));
        auto* s = w.page<ChangePasswordScreen>();
        QVERIFY(s);
        QVERIFY(!s->isForced());
        QVERIFY(s->topBar()->isBackVisible());
        QVERIFY(!s->signOutButton()->isVisible());
        QVERIFY(!s->noticeCard()->isVisible());
        // Both spies must exist before the save, as they record only what is emitted after they
        // are made. One hears the screen raise the toast, the other the window's host show it.
        QSignalSpy toasts(s, &ChangePasswordScreen::toastRaised);
        QSignalSpy shown(w.window.toastHost(), &ToastHost::toastShown);
        // Kept up for longer than any wait below, so only the closing screen could take it away.
        w.window.toastHost()->setDisplayTime(24 * 60 * 60 * 1000);
        acceptChanges(w);
        fill(*s, QStringLiteral("Secret123"), QStringLiteral("Better456"), QStringLiteral("Better456"));
        QTest::mouseClick(s->saveButton()->button(), Qt::LeftButton);
        // The answer arrives through the event loop, so the pop is waited for. After it the screen
        // may be gone: what follows reads the spies, the window and the server, and no longer s.
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/profile"});
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).toString(), QStringLiteral("Password changed."));
        // The second argument tells an error from a success; the refusal test expects true here.
        QCOMPARE(toasts.first().at(1).toBool(), false);
        // On the window's toast layer, which outlives the screen that raised it.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Password changed."));
        QVERIFY(w.window.toastHost()->current());
        QCOMPARE(w.window.toastHost()->current()->message(), QStringLiteral("Password changed."));
        // The toast is still counting down, so its timer did not stop when the screen closed.
        QVERIFY(w.window.toastHost()->expiryTimer()->isActive());
        const auto sent = w.session.server.requestsTo(QStringLiteral("/v1/auth/change-password"));
        QCOMPARE(sent.size(), 1);
        // The back arrow pops too.
        w.router->push(QStringLiteral("/change-password"));
        // The page is asked for again, since this push opened the screen anew and the earlier
        // pointer belongs to the one that was popped.
        QTest::mouseClick(w.page<ChangePasswordScreen>()->topBar()->backButton(), Qt::LeftButton);
        QCOMPARE(w.router->stack(), QStringList{"/profile"});
    }

    // Forced: only "Sign out" and the notice; no way back; "Sign out" changes nothing.
    void forced() {
        RouterWorld w;
        QVERIFY(w.start());
        // With the third argument true no route is opened by hand: the router itself must bring
        // the user to this screen.
        QVERIFY(w.signInServer(meWith(false, {}, true)));
        auto* s = w.page<ChangePasswordScreen>();
        QVERIFY(s);
        QVERIFY(s->isForced());
        QVERIFY(!s->topBar()->isBackVisible());
        QVERIFY(s->signOutButton()->isVisible());
        QVERIFY(s->noticeCard()->isVisible());
        QCOMPARE(s->noticeCard()->accessibleName(), ChangePasswordScreen::kForcedNotice);
        // The kit's card, clipped to its rounded outline like every other.
        QVERIFY(qobject_cast<AppCard*>(s->noticeCard()));
        // Set before the click, so the sign-out finds its answer and the router can go on to the
        // sign-in screen.
        w.session.server.on("POST", "/v1/auth/logout", FakeReply::success());
        QTest::mouseClick(s->signOutButton(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/login"});
        QVERIFY(w.session.server.requestsTo(QStringLiteral("/v1/auth/change-password")).isEmpty());
    }

    // A second press while the sign-out runs starts nothing: one request to the server.
    void signOutRunsOnce() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {}, true)));
        auto* s = w.page<ChangePasswordScreen>();
        QVERIFY(s);
        // Holding the answer keeps the first sign-out running for as long as the test needs to try
        // a second.
        w.session.server.defer("POST", "/v1/auth/logout");
        QTest::mouseClick(s->signOutButton(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        QVERIFY(s->isSigningOut());
        QTest::mouseClick(s->signOutButton(), Qt::LeftButton);
        // Called directly as well, past the button, so the screen's own guard is tested and not
        // just a button that takes no clicks.
        s->startSignOut();
        // Counting right after the presses could miss a second request still on its way, so events
        // are let run first.
        SessionFixture::settle();
        QCOMPARE(w.session.server.requestsTo(QStringLiteral("/v1/auth/logout")).size(), 1);
        QVERIFY(w.session.server.answerPending(FakeReply::success()));
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/login"});
        // Counted once more after the answer, in case a refused press had merely been put off
        // until the first sign-out ended.
        QCOMPARE(w.session.server.requestsTo(QStringLiteral("/v1/auth/logout")).size(), 1);
    }

    // Invalid input never reaches the controller; the messages show under their fields.
    void validation() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {}, true)));
        auto* s = w.page<ChangePasswordScreen>();
        // Both new texts are alike and long enough, so only the mix of letters and numbers can
        // refuse them.
        fill(*s, QStringLiteral("Secret123"), QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"));
        QTest::keyClick(s->confirmField()->editor(), Qt::Key_Return);
        QCOMPARE(s->newField()->errorText(), QStringLiteral("Mix letters and numbers"));
        // The confirmation has a blank at its end: the two must match exactly, with nothing
        // trimmed.
        fill(*s, QStringLiteral("Secret123"), QStringLiteral("Better456"), QStringLiteral("Better456 "));
        // A new password put right loses its message as it is typed.
        QCOMPARE(s->newField()->errorText(), QString());
        QTest::keyClick(s->confirmField()->editor(), Qt::Key_Return);
        QCOMPARE(s->newField()->errorText(), QString());
        QCOMPARE(s->confirmField()->errorText(), QStringLiteral("The passwords do not match"));
        // Read without waiting: the refusal happens within the key press, before any work is
        // started.
        QVERIFY(!s->isBusy());
        QVERIFY(w.session.server.requestsTo(QStringLiteral("/v1/auth/change-password")).isEmpty());
    }

    // Enter in any of the three fields saves as the button does: a refusal's message on the
    // first field that shows one, a save when all pass.
    void enterInEveryFieldSaves_data() {
        // The number picks the field from the list in the test, in the order the fields are
        // filled.
        QTest::addColumn<int>("field");
        QTest::newRow("current password") << 0;
        QTest::newRow("new password") << 1;
        QTest::newRow("confirmation") << 2;
    }
    void enterInEveryFieldSaves() {
        QFETCH(int, field);
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {})));
        w.router->go(QStringLiteral("/profile"));
        w.router->push(QStringLiteral("/change-password"));
        auto* s = w.page<ChangePasswordScreen>();
        QVERIFY(s);
        acceptChanges(w);
        QLineEdit* editor =
            QList<TextField*>{s->currentField(), s->newField(), s->confirmField()}[field]->editor();
        // The confirmation differs in its last digit alone, so the new password itself passes and
        // the message belongs under the confirmation.
        fill(*s, QStringLiteral("Secret123"), QStringLiteral("Better456"), QStringLiteral("Better457"));
        editor->setFocus(Qt::TabFocusReason);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(s->confirmField()->errorText(), QStringLiteral("The passwords do not match"));
        // In the first two rows the focus has to move here from the field where Enter was pressed;
        // in the third it must simply stay.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s->confirmField()->editor()));
        QVERIFY(w.session.server.requestsTo(QStringLiteral("/v1/auth/change-password")).isEmpty());
        s->confirmField()->setText(QStringLiteral("Better456"));
        // The refusal moved the focus to the confirmation, so it is put back to press Enter in the
        // field under test again.
        editor->setFocus(Qt::TabFocusReason);
        QTest::keyClick(editor, Qt::Key_Return);
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/profile"});
        // One request over both presses: the refused one sent nothing.
        QCOMPARE(w.session.server.requestsTo(QStringLiteral("/v1/auth/change-password")).size(), 1);
    }

    // A save while one runs sends nothing; a refusal keeps the texts and shows an error toast.
    void refusalKeepsTheTexts() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {}, true)));
        auto* s = w.page<ChangePasswordScreen>();
        QSignalSpy toasts(s, &ChangePasswordScreen::toastRaised);
        // The held answer keeps the save running while the further attempts below are made.
        w.session.server.defer("POST", "/v1/auth/change-password");
        fill(*s, QString(), QStringLiteral("Better456"), QStringLiteral("Better456"));
        QTest::mouseClick(s->saveButton()->button(), Qt::LeftButton);
        // Busy as soon as the click returns, before the request is known to have reached the
        // server, so there is no gap for a second press.
        QVERIFY(s->isBusy());
        QVERIFY(s->saveButton()->isBusy());
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        // Three ways to save again while the first one runs: the button, Enter, and the direct
        // call that goes past both.
        QTest::mouseClick(s->saveButton()->button(), Qt::LeftButton);
        QTest::keyClick(s->confirmField()->editor(), Qt::Key_Return);
        s->startSave();
        // An empty current password is sent unchanged: only the server can refuse it.
        const RecordedRequest sent =
            w.session.server.requestsTo(QStringLiteral("/v1/auth/change-password")).first();
        // The default tells a field sent empty from one left out: a body without the key would
        // give "missing" and fail.
        QCOMPARE(sent.json.value("currentPassword", std::string("missing")), std::string());
        QVERIFY(w.session.server.answerPending(
            FakeReply::failure(QStringLiteral("Your current password is not right."), 422)));
        // Waits for the toast, which marks the refusal as handled; the busy state must be over by
        // then.
        VORIMO_TRY_COMPARE(toasts.size(), 1);
        QVERIFY(!s->isBusy());
        // Counted once the answer is shown and nothing is out: a second save started
        // meanwhile would be in the log by now.
        QVERIFY(networkQuiet());
        QCOMPARE(w.session.server.requestsTo(QStringLiteral("/v1/auth/change-password")).size(), 1);
        QCOMPARE(w.session.server.pendingCount(), 0);
        QCOMPARE(toasts.first().at(0).toString(), QStringLiteral("Your current password is not right."));
        QCOMPARE(toasts.first().at(1).toBool(), true);
        QCOMPARE(s->newField()->text(), QStringLiteral("Better456"));
        QCOMPARE(s->confirmField()->text(), QStringLiteral("Better456"));
        // A refusal does not leave the screen, so the user can correct the current password and
        // save again.
        QCOMPARE(w.router->stack(), QStringList{"/change-password"});
    }

    // The one eye shows or hides all three fields together.
    void eye() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {}, true)));
        auto* s = w.page<ChangePasswordScreen>();
        // Reads the three modes afresh at each call, so one comparison covers all the fields.
        const auto echoes = [s] {
            return QList<QLineEdit::EchoMode>{s->currentField()->editor()->echoMode(),
                                              s->newField()->editor()->echoMode(),
                                              s->confirmField()->editor()->echoMode()};
        };
        using E = QList<QLineEdit::EchoMode>;
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separate arguments.
        QCOMPARE(echoes(), (E{QLineEdit::Password, QLineEdit::Password, QLineEdit::Password}));
        // The new field has an eye button too, but it stays hidden: the one beside the current
        // password serves all three.
        QVERIFY(!s->newField()->eyeButton()->isVisible());
        QTest::mouseClick(s->currentField()->eyeButton(), Qt::LeftButton);
        QCOMPARE(echoes(), (E{QLineEdit::Normal, QLineEdit::Normal, QLineEdit::Normal}));
        QTest::mouseClick(s->currentField()->eyeButton(), Qt::LeftButton);
        QCOMPARE(echoes(), (E{QLineEdit::Password, QLineEdit::Password, QLineEdit::Password}));
    }

    void screenshots_data() { addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {}, true)));
        auto* s = w.page<ChangePasswordScreen>();
        // At 5 characters "short" fails the length rule, so startSave() stops with a message under
        // the field for the picture, and no answer needs to be set on the server.
        fill(*s, QStringLiteral("Temp1234"), QStringLiteral("short"), QStringLiteral("short"));
        s->startSave();
        const QString name = ScreenshotLook{dark, size}.sized(QStringLiteral("change-password"));
        QVERIFY(!saveScreenshot(w.window, name, size).isEmpty());
        // Back to the light theme for whatever runs next, as it is set on the whole application.
        prepareViews();
    }
};

// Makes the test a program of its own, with the application object that widgets need. The moc file
// is included below because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(TestChangePasswordScreen)
#include "TestChangePasswordScreen.moc"
