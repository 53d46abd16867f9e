#include "support/WaitLimit.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/SignInByKeys.h"
#include "support/ui/TextThroughRuns.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/account/LoginScreen.h"
#include "ui/blocks/ReadingText.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The node a reader reads of a text control, and the control that takes the keys.
struct TextRunsCase {
    QWidget* node = nullptr;
    QWidget* keys = nullptr;
};

// Builds one control of the kind named into `layout`.
TextRunsCase textRunsControl(const QString& kind, QVBoxLayout* layout) {
    if (kind == QLatin1String("amount")) {
        auto* amount = new AmountField(QStringLiteral("Amount"), QStringLiteral("KES"));
        layout->addWidget(amount);
        return {amount->field()->editor(), amount->field()->editor()};
    }
    if (kind == QLatin1String("select")) {
        auto* select = new SelectField(QStringLiteral("Month"));
        select->setItems({{QStringLiteral("March"), 3}, {QStringLiteral("April"), 4}});
        select->choose(0);
        layout->addWidget(select);
        return {select->comboBox(), nullptr};
    }
    if (kind == QLatin1String("notes")) {
        auto* notes = new TextArea(QStringLiteral("Notes"), 2, 4);
        layout->addWidget(notes);
        return {notes->textEdit(), notes->textEdit()};
    }
    if (kind == QLatin1String("reading")) {
        // Read only: what it shows is given, never typed.
        auto* reading = new ReadingText(QStringLiteral("number,name\nM001,Amina\n"));
        layout->addWidget(reading);
        return {reading, nullptr};
    }
    if (kind == QLatin1String("plain")) {
        // A line edit of its own, as a file dialog shows one.
        auto* plain = new QLineEdit();
        layout->addWidget(plain);
        return {plain, plain};
    }
    auto* field = new TextField(kind == QLatin1String("password") ? QStringLiteral("Password")
                                                                  : QStringLiteral("Email"));
    field->setPassword(kind == QLatin1String("password"));
    layout->addWidget(field);
    return {field->editor(), field->editor()};
}

// Fails unless every text node under `root` reads whole through its runs; the texts read, by name.
QStringList readWholeUnder(QWidget* root) {
    QStringList read;
    forEachTextNode(QAccessible::queryAccessibleInterface(root), [&read](QAccessibleInterface* node,
                                                                         QAccessibleTextInterface* text) {
        const ReadThroughRuns runs = readThroughRuns(text);
        const QString whole = text->text(0, text->characterCount());
        const QString name = node->text(QAccessible::Name);
        QVERIFY2(runs.fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + runs.fault));
        QVERIFY2(runs.read == whole, qPrintable(name + QStringLiteral(": read \"") + runs.read +
                                                QStringLiteral("\" of \"") + whole + QStringLiteral("\"")));
        read << name + QStringLiteral("=") + runs.read;
    });
    return read;
}

} // namespace

// A screen reader builds the line it speaks from a text's attribute runs: every text the program
// shows, typed or given, is read whole through them, the last character too.
class TestTextRuns final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        prepareViews();
        KitAccessibility::install();
    }

    void aTextIsReadWholeThroughItsRuns_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("heard");
        QTest::newRow("four-digit amount") << "amount"
                                           << "2500"
                                           << "2500";
        QTest::newRow("amount with a comma") << "amount"
                                             << "2,500"
                                             << "2,500";
        QTest::newRow("login") << "login"
                               << "Treasurer"
                               << "Treasurer";
        QTest::newRow("password") << "password"
                                  << "Secret123"
                                  << "masked";
        QTest::newRow("empty field") << "login"
                                     << ""
                                     << "";
        QTest::newRow("one character") << "login"
                                       << "7"
                                       << "7";
        QTest::newRow("plain line edit") << "plain"
                                         << "Chama"
                                         << "Chama";
        QTest::newRow("notes") << "notes"
                               << "Paid in cash"
                               << "Paid in cash";
        QTest::newRow("select field") << "select"
                                      << ""
                                      << "March";
        QTest::newRow("reading text") << "reading"
                                      << ""
                                      << "number,name\nM001,Amina\n";
    }
    void aTextIsReadWholeThroughItsRuns() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, heard);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        const TextRunsCase control = textRunsControl(kind, layout);
        window.resize(420, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, waitLimitMs()));
        if (control.keys && !typed.isEmpty()) {
            control.keys->setFocus();
            QTest::keyClicks(control.keys, typed);
        }
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control.node);
        QVERIFY(node);
        QAccessibleTextInterface* text = node->textInterface();
        QVERIFY(text);
        const ReadThroughRuns runs = readThroughRuns(text);
        QVERIFY2(runs.fault.isEmpty(), qPrintable(runs.fault));
        if (heard == QLatin1String("masked")) {
            // A hidden password is read as its masking characters, as many as it holds.
            QCOMPARE(runs.read.size(), typed.size());
            for (const QChar c : typed)
                QVERIFY(!runs.read.contains(c));
        } else {
            QCOMPARE(runs.read, heard);
        }
    }

    // The sign-in screen as a reader meets it: the login "Treasurer" and a password typed, every
    // text node of the window is read whole.
    void theSignInScreenIsReadWhole() {
        RouterWorld w;
        QVERIFY(w.start());
        auto* login = w.page<LoginScreen>();
        QVERIFY(login);
        signInByKeys(*login, QStringLiteral("Treasurer"), QStringLiteral("Secret123"), SignInSent::NotYet);
        const QStringList read = readWholeUnder(&w.window);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(read.contains(QStringLiteral("Email=Treasurer")), qPrintable(read.join(QLatin1Char('|'))));
        // The password as its nine masking characters, none of its own.
        const QStringList passwords = read.filter(QRegularExpression(QStringLiteral("^Password=")));
        QCOMPARE(passwords.size(), 1);
        const QString masked = passwords.first().mid(9);
        QCOMPARE(masked.size(), 9);
        QVERIFY(!masked.contains(QLatin1Char('S')) && !masked.contains(QLatin1Char('1')));
    }
};

QTEST_MAIN(TestTextRuns)
#include "TestTextRuns.moc"
