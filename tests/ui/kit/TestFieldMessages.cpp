#include "support/WaitLimit.h"
#include "support/ui/ChooseByKeys.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/SelectField.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

QString fieldMessagesDescription(QWidget* editor) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(editor);
    return face ? face->text(QAccessible::Description) : QStringLiteral("<no interface>");
}

// At least three characters, blanks around them aside.
QString fieldMessagesCheck(const QString& text) {
    return text.trimmed().size() >= 3 ? QString() : QStringLiteral("Describe the claim");
}

} // namespace

// The kit's fields own the rule for their messages: a message stands while the field is wrong,
// and the change that puts it right takes the message away at once, from the eye and from a
// screen reader (the editor's description).
class TestFieldMessages final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    void aTextFieldsMessageGoesWithTheKeyThatPutsItRight() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new TextField(QStringLiteral("Title"));
        field->setCheck(fieldMessagesCheck);
        layout->addWidget(field);
        window.show();
        QLineEdit* editor = field->editor();
        editor->setFocus();

        QVERIFY(!field->validate());
        QCOMPARE(field->errorText(), QStringLiteral("Describe the claim"));
        QCOMPARE(fieldMessagesDescription(editor), QStringLiteral("Describe the claim"));
        // Still wrong: the message stands.
        QTest::keyClicks(editor, QStringLiteral("ab"));
        QCOMPARE(field->errorText(), QStringLiteral("Describe the claim"));
        QCOMPARE(fieldMessagesDescription(editor), QStringLiteral("Describe the claim"));
        // The third letter puts it right.
        QTest::keyClicks(editor, QStringLiteral("c"));
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(fieldMessagesDescription(editor), QString());
        // A message set from outside (a refused save) goes the same way, and one the text does
        // not answer stays until the text is right again.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(field->errorText(), QString());
        field->setErrorText(QStringLiteral("Describe the claim"));
        QTest::keyClicks(editor, QStringLiteral(" "));
        QCOMPARE(field->errorText(), QStringLiteral("Describe the claim"));
        QTest::keyClicks(editor, QStringLiteral("d"));
        QCOMPARE(field->errorText(), QString());
    }

    // A field without a check keeps a message until it is set again: nothing tells it right.
    void aFieldWithoutACheckKeepsItsMessage() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new TextField(QStringLiteral("Email"));
        layout->addWidget(field);
        window.show();
        field->setErrorText(QStringLiteral("Enter your email"));
        QTest::keyClicks(field->editor(), QStringLiteral("a@b.c"));
        QCOMPARE(field->errorText(), QStringLiteral("Enter your email"));
        QVERIFY(field->validate());
        QCOMPARE(field->errorText(), QString());
    }

    void aDropDownsMessageGoesWithTheChoice() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new SelectField(QStringLiteral("Member"));
        field->setItems({{QStringLiteral("Jane"), QVariant(1)}, {QStringLiteral("Peter"), QVariant(2)}});
        field->setCheck(
            [field] { return field->value().isValid() ? QString() : QStringLiteral("Choose the member"); });
        layout->addWidget(field);
        window.show();
        QComboBox* combo = field->comboBox();
        combo->setFocus();

        QVERIFY(!field->validate());
        QCOMPARE(field->errorText(), QStringLiteral("Choose the member"));
        QCOMPARE(fieldMessagesDescription(combo), QStringLiteral("Choose the member"));
        QVERIFY(test::chooseRowByKeys(combo, 0));
        QCOMPARE(field->value(), QVariant(1));
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(fieldMessagesDescription(combo), QString());
    }

    void aTextAreasMessageGoesWithTheKeyThatPutsItRight() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new TextArea(QStringLiteral("What happened?"), 2, 5);
        field->setCheck([field] { return fieldMessagesCheck(field->text()); });
        layout->addWidget(field);
        window.show();
        QPlainTextEdit* editor = field->textEdit();
        editor->setFocus();

        QVERIFY(!field->validate());
        QTest::keyClicks(editor, QStringLiteral("Fl"));
        QCOMPARE(field->errorText(), QStringLiteral("Describe the claim"));
        QCOMPARE(fieldMessagesDescription(editor), QStringLiteral("Describe the claim"));
        QTest::keyClicks(editor, QStringLiteral("u"));
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(fieldMessagesDescription(editor), QString());
    }
};

QTEST_MAIN(TestFieldMessages)
#include "TestFieldMessages.moc"
