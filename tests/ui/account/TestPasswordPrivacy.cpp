/*
 * Types a made-up password into the hidden password fields of the account screens and of the
 * resume sheet, then searches what accessibility clients can read for traces of it. The data table
 * names a screen and the number of hidden fields expected on it. The test opens that screen,
 * through the router or in a window of its own, collects its masked fields and hands them one by
 * one to the leak check. That check records accessibility events while it types, then reads the
 * values, the text interfaces and the recorded events.
 */
#include "session/reporting/DetachedTask.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/TypeInto.h"
#include "ui/account/ChangePasswordScreen.h"
#include "ui/account/ForgotPasswordScreen.h"
#include "ui/account/GroupUsers.h"
#include "ui/account/LoginScreen.h"
#include "ui/account/RegisterGroupScreen.h"
#include "ui/account/UserSheet.h"
#include "ui/kit/TextField.h"
#include "ui/recon/ResumeSheet.h"

#include <QAccessible>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Letters and digits no label, name or message of these screens holds.
const QString kPrivacySecret = QStringLiteral("QZ7XJ9KV");

// The screen's password fields that hide their text now.
QList<TextField*> hiddenPasswords(QWidget* screen) {
    QList<TextField*> out;
    for (TextField* field : screen->findChildren<TextField*>()) {
        // Chosen by echo mode and not by isPassword(), so a field that masks its text without
        // being marked as a password still reaches checkNothingLeaks and fails on its first line.
        if (field->editor()->echoMode() != QLineEdit::Normal)
            out.append(field);
    }
    return out;
}

// Types, deletes and replaces a password in `field`, then checks that nothing of it went out:
// not in the value or the text interface of the editor or its box, not in any event.
void checkNothingLeaks(TextField* field, const QString& where) {
    QVERIFY2(field->isPassword(), qPrintable(where + QStringLiteral(": a hidden field that is no password")));
    // Must exist before the first key, so that the events of typing, deleting and replacing are
    // all in it.
    AccessibleEventLog log;
    QLineEdit* editor = field->editor();
    editor->setFocus();
    QTest::keyClicks(editor, kPrivacySecret);
    // Covers removal at both ends: Backspace takes the V, Home and Delete take the Q, which leaves
    // Z7XJ9K for the next step to replace.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    typeInto(editor, kPrivacySecret, Typing::OverSelection);
    // Shows that the secret really is in the field; on an empty field the searches below would
    // pass without proving anything.
    QCOMPARE(field->text(), kPrivacySecret);
    // A field out of sight (a later step of a screen) tells readers nothing at all; one on screen
    // tells of the typing, masked.
    QVERIFY2(!editor->isVisible() || !log.ofType(QAccessible::TextInserted).isEmpty(), qPrintable(where));
    for (QAccessibleInterface* node :
         {QAccessible::queryAccessibleInterface(editor), QAccessible::queryAccessibleInterface(field)}) {
        QVERIFY(node);
        // The value has to be empty, not just masked. The text interface may return characters,
        // but none that occur in the secret.
        QCOMPARE(node->text(QAccessible::Value), QString());
        if (QAccessibleTextInterface* text = node->textInterface()) {
            const QString all = text->text(0, text->characterCount());
            for (const QChar c : kPrivacySecret)
                QVERIFY2(!all.contains(c), qPrintable(where + QStringLiteral(": text interface ") + all));
        }
    }
    for (const AccessibleEventRecord& e : log.events()) {
        // Searched character by character, because an event for one key press may carry a single
        // letter, which a search for the whole secret would miss.
        for (const QChar c : kPrivacySecret)
            QVERIFY2(!e.text.contains(c), qPrintable(where + QStringLiteral(": an event carried ") + e.text));
        QVERIFY2(!e.name.contains(kPrivacySecret), qPrintable(where + QStringLiteral(": a name carried it")));
    }
}

} // namespace

class TestPasswordPrivacy final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // Every hidden password field of every screen, by screen: none tells its text.
    void noHiddenPasswordIsTold_data() {
        QTest::addColumn<QString>("screen");
        // The expected count keeps the loop over the fields from passing on an empty list, and
        // makes a newly added password field show up here.
        QTest::addColumn<int>("fields");
        QTest::newRow("sign-in") << "sign-in" << 1;
        QTest::newRow("registration") << "registration" << 1;
        QTest::newRow("reset") << "reset" << 1;
        QTest::newRow("change password") << "change password" << 3;
        QTest::newRow("user sheet") << "user sheet" << 1;
        QTest::newRow("resume sheet") << "resume sheet" << 1;
    }
    void noHiddenPasswordIsTold() {
        QFETCH(QString, screen);
        QFETCH(int, fields);
        RouterWorld w;
        QVERIFY(w.start());
        QWidget* shown = nullptr;
        // Declared after the world, so it is destroyed first, while the container handed to the
        // sheets still exists.
        std::unique_ptr<QWidget> own;
        if (screen == QLatin1String("sign-in")) {
            shown = w.page<LoginScreen>();
        } else if (screen == QLatin1String("registration")) {
            startDetached(w.router->pushPage(new RegisterGroupScreen(w.container(), *w.router)));
            shown = w.page<RegisterGroupScreen>();
        } else if (screen == QLatin1String("reset")) {
            startDetached(w.router->pushPage(
                new ForgotPasswordScreen(w.container(), *w.router, QStringLiteral("ann@umoja.co"))));
            shown = w.page<ForgotPasswordScreen>();
        } else if (screen == QLatin1String("change password")) {
            startDetached(w.router->pushPage(new ChangePasswordScreen(w.container(), *w.router)));
            shown = w.page<ChangePasswordScreen>();
        } else {
            // The sheets get a plain window instead of a router page. The window owns the layout
            // and the sheet, and it is shown because the check for typing events applies to
            // visible editors only.
            own = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(own.get());
            if (screen == QLatin1String("user sheet"))
                layout->addWidget(new UserSheet(w.container(),
                                                {GroupRole{QStringLiteral("member"), {}, false}},
                                                std::nullopt, std::make_shared<bool>(false)));
            else
                layout->addWidget(new ResumeSheet(w.container()));
            own->resize(420, 860);
            own->show();
            shown = own.get();
        }
        QVERIFY(shown);
        const QList<TextField*> passwords = hiddenPasswords(shown);
        QCOMPARE(passwords.size(), fields);
        for (TextField* field : passwords)
            checkNothingLeaks(field, screen + QStringLiteral(" / ") + field->label());
    }
};

QTEST_MAIN(TestPasswordPrivacy)
#include "TestPasswordPrivacy.moc"
