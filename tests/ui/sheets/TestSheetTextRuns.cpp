/*
 * Opens the savings sheet for one member, types an amount by key presses, then walks the
 * accessible text nodes under the sheet and reads each one through its attribute runs. What the
 * runs yield has to equal the node's full text, and the list of names and texts gathered on the
 * way shows that the amount was among them.
 */
#include "SheetWorld.h"

#include "support/ui/TextThroughRuns.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ContributionSheet.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

// A screen reader builds what it says of a field from the field's attribute runs: in Record
// savings the amount typed is heard whole ("2500", not "250"), and so is every text of the sheet.
class TestSheetTextRuns final : public QObject {
    Q_OBJECT

private slots:
    void recordSavingsIsReadWhole() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(
            showRecordContributionSheet(w.page, w.container(), w.memberId(QStringLiteral("M001"))));
        QVERIFY(sheet);
        QLineEdit* amount = sheet->amountField()->field()->editor();
        amount->setFocus();
        // With everything selected, the first key replaces whatever the field held.
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, QStringLiteral("2500"));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("2500"));
        QStringList read;
        forEachTextNode(QAccessible::queryAccessibleInterface(sheet),
                        [&read](QAccessibleInterface* node, QAccessibleTextInterface* text) {
                            const ReadThroughRuns runs = readThroughRuns(text);
                            const QString name = node->text(QAccessible::Name);
                            // A failed check returns from the lambda only; the failure still
                            // counts against the test.
                            QVERIFY2(runs.fault.isEmpty(),
                                     qPrintable(name + QStringLiteral(": ") + runs.fault));
                            QCOMPARE(runs.read, text->text(0, text->characterCount()));
                            read << name + QStringLiteral("=") + runs.read;
                        });
        // Without this, a walk that met no text node at all would pass.
        QVERIFY2(read.contains(QStringLiteral("Amount=2500")), qPrintable(read.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestSheetTextRuns)
#include "TestSheetTextRuns.moc"
