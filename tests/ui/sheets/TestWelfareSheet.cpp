/*
 * Drives the welfare claim sheet as group member M001, by taps, key presses and direct calls on
 * its fields, and checks both what the form shows and what reaches the group. Each test builds its
 * own SheetWorld seeded with claim types, signs in, and then opens the sheet through
 * showWelfareClaimSheet. signInLoaded gives a sheet whose chips are there at once, while plain
 * signIn leaves them to arrive later. Sent claims are read back from the fixture's rows, so a
 * right toast alone does not pass a test.
 */
#include "SheetWorld.h"
#include "support/WaitLimit.h"

#include "ui/kit/Chip.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/WelfareSheet.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The order counts: the tests expect Medical to have id 1 and the first chip, Bereavement id 2 and
// the second. A type added ahead of either would shift both the ids and the chip positions they
// check.
void welfareTypes(GroupFixture& g) {
    g.param(QStringLiteral("WelfareClaimType"), QStringLiteral("Medical"));
    g.param(QStringLiteral("WelfareClaimType"), QStringLiteral("Bereavement"));
}

// Takes the last stored row as the claim just sent. With no rows it gives an empty Row, which the
// refusal test reads as proof that nothing was stored.
Row claimOf(GroupFixture& group) {
    const QList<Row> rows = group.rows(QStringLiteral("welfareClaims"));
    return rows.isEmpty() ? Row() : rows.last();
}

} // namespace

class TestWelfareSheet final : public QObject {
    Q_OBJECT

private slots:
    void aMemberClaims() {
        SheetWorld w(SheetWorldOptions::with(welfareTypes));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<WelfareSheet>(showWelfareClaimSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->typeChips().size(), 2);
        // A tap on the chosen chip keeps it chosen; another moves the choice.
        QVERIFY(w.h().tap(QStringLiteral("Medical")));
        QVERIFY(w.h().tap(QStringLiteral("Medical")));
        QVERIFY(sheet->typeChips().at(0)->isSelected());
        // The id is optional, so a sheet that had dropped the choice on the second tap would hold
        // no value and fail here.
        QCOMPARE(sheet->typeId(), std::optional<qint64>(1));
        QVERIFY(w.h().tap(QStringLiteral("Bereavement")));
        QVERIFY(!sheet->typeChips().at(0)->isSelected());
        QVERIFY(sheet->typeChips().at(1)->isSelected());
        QCOMPARE(sheet->typeId(), std::optional<qint64>(2));
        // Typed with a thousands comma, and with blanks around the description below: the stored
        // claim must hold 1500.0 and the trimmed text.
        sheet->amountField()->setText(QStringLiteral("1,500"));
        sheet->descriptionField()->setText(QStringLiteral("  My father passed away  "));
        // Counted before the tap, so that toasted() has a mark to compare against. Counted
        // afterwards, the claim's own toast might already be in the number.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Send claim")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Your claim has been sent to the officials."));
        QVERIFY(w.closed());
        const Row claim = claimOf(w.group);
        QCOMPARE(claim.value(QStringLiteral("amountRequested")).toDouble(), 1500.0);
        QCOMPARE(claim.value(QStringLiteral("description")).toString(),
                 QStringLiteral("My father passed away"));
        QCOMPARE(claim.value(QStringLiteral("status")).toString(), QStringLiteral("Submitted"));
        // Three chip taps and one send came before this, yet just one light impact is allowed for
        // them all.
        QCOMPARE(w.haptics->count(HapticKind::LightImpact), 1);
    }

    void aClaimAboveTheLimitIsRefusedAndKept() {
        // The limit of 10,000 comes from the group's rules, so the 12,000 typed below passes the
        // form's own checks and is refused for the limit.
        SheetWorld w(SheetWorldOptions::with([](GroupFixture& g) {
            welfareTypes(g);
            g.rules({{"monthlyContribution", 1000}, {"welfareClaimLimit", 10000}});
        }));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<WelfareSheet>(showWelfareClaimSheet(w.page, w.container()));
        QVERIFY(sheet);
        QVERIFY(w.h().tap(QStringLiteral("Medical")));
        sheet->amountField()->setText(QStringLiteral("12000"));
        sheet->descriptionField()->setText(QStringLiteral("Surgery"));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Send claim")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("The group pays up to KES 10,000 a claim."));
        QVERIFY(w.h().lastToast()->error);
        // One overlay left means the sheet is still open. With the busy state gone and all three
        // entries kept, the user can lower the amount and send again.
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->typeId(), std::optional<qint64>(1));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("12000"));
        QCOMPARE(sheet->descriptionField()->text(), QStringLiteral("Surgery"));
        QVERIFY(claimOf(w.group).isEmpty());
    }

    void checksTheKindTheAmountAndTheDescription() {
        SheetWorld w(SheetWorldOptions::with(welfareTypes));
        QVERIFY(w.signIn(QStringLiteral("M001")));
        // Opened while the pick lists still load: no chip, and a save stops at the kind.
        auto* sheet = w.open<WelfareSheet>(showWelfareClaimSheet(w.page, w.container()));
        QVERIFY(sheet);
        // Both entries are near misses: "0" is a number but not above zero, and "ab" is one
        // character short, as the "c" typed later shows.
        sheet->amountField()->setText(QStringLiteral("0"));
        sheet->descriptionField()->setText(QStringLiteral("ab"));
        // Called directly, since no chip has been chosen and the point is what a single save
        // marks: the kind, the amount and the description all get their message together.
        sheet->save();
        QVERIFY(sheet->typeError()->isVisible());
        QCOMPARE(sheet->typeError()->text(), QStringLiteral("Choose what the claim is for"));
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount above zero"));
        QCOMPARE(sheet->descriptionField()->errorText(), QStringLiteral("Describe the claim"));
        QVERIFY(!sheet->isBusy());
        // The chips appear once the pick lists land; the tap on Medical below has nothing to hit
        // before that.
        VORIMO_TRY_COMPARE(sheet->typeChips().size(), 2);
        // Choosing a kind takes its message away at once; the others stand while their fields are
        // wrong, and go with the key that puts each right.
        QVERIFY(w.h().tap(QStringLiteral("Medical")));
        QVERIFY(!sheet->typeError()->isVisible());
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount above zero"));
        // The third character makes the description long enough, and its message goes without
        // another save.
        QTest::keyClicks(sheet->descriptionField()->textEdit(), QStringLiteral("c"));
        QCOMPARE(sheet->descriptionField()->errorText(), QString());
        // The kind and the description are now right and the amount is still "0", so this save
        // must bring back the amount's message alone.
        sheet->save();
        QVERIFY(!sheet->typeError()->isVisible());
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount above zero"));
    }

    // The kind's message belongs to its chips: a refused save without one puts focus on the first
    // chip, where a screen reader reads the message as the chip's description.
    void aRefusedSaveWithoutAKindFocusesTheChipsWithTheMessage() {
        SheetWorld w(SheetWorldOptions::with(welfareTypes));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<WelfareSheet>(showWelfareClaimSheet(w.page, w.container()));
        QVERIFY(sheet);
        VORIMO_TRY_COMPARE(sheet->typeChips().size(), 2);
        // Each Tab moves the focus, so the focused widget is asked for anew before every key. The
        // three presses go to the first chip, the second chip and then the amount.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->amountField()->field()->editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2500"));
        // Return in the amount field saves. The description is empty as well, but the missing kind
        // comes first in the form and gets the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(sheet->typeError()->isVisible());
        QCOMPARE(QApplication::focusWidget(), sheet->typeChips().at(0));
        QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(sheet->typeChips().at(0));
        QCOMPARE(chip->text(QAccessible::Description), QStringLiteral("Choose what the claim is for"));
        // Space chooses the focused chip, which clears the message. The description is read again
        // through the same interface, so it must follow the chip's present state.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(chip->text(QAccessible::Description), QString());
    }

    void keyboardAloneSendsAClaim() {
        SheetWorld w(SheetWorldOptions::with(welfareTypes));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<WelfareSheet>(showWelfareClaimSheet(w.page, w.container()));
        QVERIFY(sheet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->typeChips().at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->typeChips().at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(sheet->typeId(), std::optional<qint64>(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->amountField()->field()->editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2500"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->descriptionField()->textEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Funeral costs"));
        // Control with Return sends from the description, where Return alone is a line break in a
        // multi-line editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(w.closed());
        QCOMPARE(claimOf(w.group).value(QStringLiteral("amountRequested")).toDouble(), 2500.0);
    }

    void screenshots() {
        SheetWorld w(SheetWorldOptions::with(welfareTypes));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<WelfareSheet>(showWelfareClaimSheet(w.page, w.container()));
        QVERIFY(sheet);
        QVERIFY(w.h().tap(QStringLiteral("Medical")));
        sheet->amountField()->setText(QStringLiteral("4,000"));
        sheet->descriptionField()->setText(QStringLiteral("Hospital bill after a short stay"));
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-welfare")))
            QVERIFY(!path.isEmpty());
        // The kind and amount stay valid, so emptying the description gives the second picture one
        // error to show.
        sheet->descriptionField()->setText(QString());
        sheet->save();
        ScreenHarness::settle(5);
        w.h().screenshot(QStringLiteral("sheet-welfare-errors"));
    }
};

QTEST_MAIN(TestWelfareSheet)
#include "TestWelfareSheet.moc"
