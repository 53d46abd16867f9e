/*
 * Drives the repayment sheet with keys, taps and focus moves, and checks what it shows against
 * what the fake group stores. Test slots build their own SheetWorld, sign in as treasurer, open
 * the sheet through showRepaySheet and then read its fields, the toasts, the overlays and the
 * group's rows. Cases that save use a seeded loan L1, fetched through the repository so that its
 * id is one the group knows; cases that only look at the sheet pass a hand-made loan. Toast counts
 * and content snapshots are taken before the press they judge, because a later baseline would
 * already hold the change.
 */
#include "SheetWorld.h"
#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/TypeInto.h"

#include "session/providers/RepositoryProvider.h"
#include "ui/kit/ActionChip.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/RepaySheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Gives a loan that was never put in the group, so it suits checks of what the sheet shows and not
// a save. The minimum and the met flag are independent here, and callers must pass a matching
// pair: 1500 with false, or 0 with true.
Loan handMade(double minimumOutstanding, double balance, bool metMinimum) {
    Loan loan;
    loan.id = 77;
    loan.code = QStringLiteral("L9");
    loan.memberName = QStringLiteral("Jane Wanjiku Doe");
    loan.balance = balance;
    loan.minimumOutstanding = minimumOutstanding;
    loan.metMinimum = metMinimum;
    loan.isOpen = true;
    return loan;
}

// Keeps the order of sheet.chips(), so comparing the result checks the order of the chips as well
// as their labels. Callers rely on the full-balance chip being last.
QStringList chipTexts(const RepaySheet& sheet) {
    QStringList out;
    for (const ActionChip* chip : sheet.chips())
        out << chip->label();
    return out;
}

} // namespace

// Qt Test runs the private slots as test cases. A slot whose name ends in _data fills a table, and
// the slot of the same name without the ending runs once for each row.
class TestRepaySheet final : public QObject {
    Q_OBJECT

private slots:
    // Both saves happen on one open sheet: the refused one must leave it usable, and the chip then
    // puts in an amount that is accepted.
    void tooMuchIsRefusedThenTheFullChipSaves() {
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 400); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        // The id is looked up by the loan's code, so the case does not depend on which id the
        // fixture handed out.
        const qint64 id = w.group.find(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))
                              .value(QStringLiteral("id"))
                              .toLongLong();
        const auto detail = await(w.container().read(repositoryProvider)->loan(id));
        QVERIFY(detail.ok());
        const Loan loan = detail.value->loan;
        // Pins the figure the rest of the case rests on: 5000 plus 400 is 5400. The 6,000 typed
        // below is over it, and the full chip must offer exactly it.
        QCOMPARE(loan.balance, 5400.0);

        auto* sheet = w.open<RepaySheet>(showRepaySheet(w.page, w.container(), loan));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Record repayment"));
        QCOMPARE(sheet->frame()->subtitleLabel()->text(),
                 QStringLiteral("Jane Wanjiku Doe · L1 · balance KES 5,400"));
        auto* amount = sheet->amountField()->field()->editor();
        // The field opens with an amount already in it. The later check for exactly "6,000" holds
        // only if the typing replaces that amount instead of adding to it.
        typeInto(amount, QStringLiteral("6,000"), Typing::OverSelection);
        const QVariantMap before = w.group.contents();
        qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("That is more than the balance of KES 5,400."));
        QVERIFY(w.h().lastToast()->error);
        // The refused sheet is still the one overlay, is not left busy and keeps the text with its
        // comma, so the user can correct the amount and try again.
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("6,000"));
        // Compares the contents with the snapshot taken before the press, so a stray write shows
        // up without the test having to name a table.
        QCOMPARE(w.group.contents(), before);

        QCOMPARE(chipTexts(*sheet).last(), QStringLiteral("Full KES 5,400"));
        QVERIFY(w.h().tap(QStringLiteral("Full KES 5,400")));
        // The chip's label groups the thousands, but the field gets plain digits: "Full KES 5,400"
        // puts in "5400".
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("5400"));
        // An action: a screen reader meets a button that never shows as checked.
        for (ActionChip* chip : sheet->chips()) {
            QCOMPARE(w.h().roleOf(chip), QAccessible::Button);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chip);
            QVERIFY(face);
            QVERIFY(!face->state().checkable);
            QVERIFY(!face->state().checked);
            // The whole list is compared, so a toggle action offered next to press would fail here
            // too.
            QCOMPARE(face->actionInterface()->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
        }
        // Counted afresh, because the refusal's toast is already in the log and the old count
        // could not tell the new toast from it.
        toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save repayment")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Repayment recorded. Balance KES 0."));
        QVERIFY(w.closed());
        // One light impact by the end of a case with one refused and one accepted save: the
        // refusal must not add a second.
        QCOMPARE(w.haptics->count(HapticKind::LightImpact), 1);
        const Row repaid =
            w.group.find(QStringLiteral("repayments"), QStringLiteral("loanCode"), QStringLiteral("L1"));
        QCOMPARE(repaid.value(QStringLiteral("amount")).toDouble(), 5400.0);
        // No date was picked, so this is the date the sheet starts with. aBlankNoteIsSentAsNone
        // finds the same day as the latest one the picker is asked to allow.
        QCOMPARE(repaid.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2026-03-10"));
    }

    // A slip of the keys typed or pasted over the pre-filled amount stays as it was typed, and
    // the save refuses it with the field's message, on screen and to a screen reader; nothing is
    // stored.
    void aSlipOfTheKeysIsNeverSaved_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        // "25OO" and "1OOO" end in capital letters O, not zeros. "-5" and "1e5" are texts an
        // ordinary conversion to double accepts, so a parser that leans on one would let them
        // through.
        for (const char* slip : {"25OO", "-5", "1e5", "1OOO"}) {
            const QString text = QString::fromLatin1(slip);
            QTest::newRow(slip) << text << false;
            QTest::newRow(qPrintable(text + QStringLiteral(" pasted"))) << text << true;
        }
    }
    // The save is tried twice, by Return in the editor and by the button, and the checks after
    // both attempts cover the two paths together.
    void aSlipOfTheKeysIsNeverSaved() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 400); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        const qint64 id = w.group.find(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))
                              .value(QStringLiteral("id"))
                              .toLongLong();
        const auto detail = await(w.container().read(repositoryProvider)->loan(id));
        QVERIFY(detail.ok());
        auto* sheet = w.open<RepaySheet>(showRepaySheet(w.page, w.container(), detail.value->loan));
        QVERIFY(sheet);
        const QString digits = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
        QLineEdit* editor = sheet->amountField()->field()->editor();
        editor->setFocus(Qt::TabFocusReason);
        // setFocus takes effect only once the window is active, so the focus is waited for before
        // any text is entered.
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        enterOverAll(editor, typed, pasted ? TextEntry::Pasted : TextEntry::Typed);
        // Shows that the editor let the slip in unchanged. If it dropped the letters, the save
        // would be tried with another text than the row names.
        QCOMPARE(editor->text(), typed);
        const QVariantMap before = w.group.contents();

        // The log has to exist before Return is pressed, or the announcement that the press causes
        // could come before anyone listens.
        AccessibleEventLog log;
        QTest::keyClick(editor, Qt::Key_Return);
        // The announcement carries the field's name, "Amount: ", in front of the message, while
        // the error text and the description checked below are the message alone.
        VORIMO_TRY_VERIFY(
            log.has(QAccessible::ObjectShow, QAccessible::Notification, QStringLiteral("Amount: ") + digits));
        QVERIFY(w.h().tap(QStringLiteral("Save repayment")));
        // Nothing is expected to happen, so there is no event to wait for. Settling gives a wrong
        // toast or write the time to appear before the checks.
        ScreenHarness::settle(5);
        QCOMPARE(editor->text(), typed);
        QCOMPARE(sheet->amountField()->errorText(), digits);
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Description), digits);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(w.h().overlays().size(), 1);
        // Text that cannot be read as an amount is told at the field and raises no toast, unlike
        // an amount over the balance, which is refused by a toast.
        QVERIFY(w.h().toastLog().isEmpty());
        QCOMPARE(w.group.contents(), before);
    }

    void startsAtTheMinimumAndOffersBothChips_data() {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("met");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("chips");
        // With a minimum of 1500 still due, the field starts at 1500 and both chips are offered.
        // Once it is met, as in the next row, the minimum chip goes and the field starts at the
        // full 5400.
        QTest::newRow("minimum due") << 1500.0 << 5400.0 << false << QStringLiteral("1500")
                                     << QStringList{QStringLiteral("Minimum KES 1,500"),
                                                    QStringLiteral("Full KES 5,400")};
        QTest::newRow("minimum met") << 0.0 << 5400.0 << true << QStringLiteral("5400")
                                     << QStringList{QStringLiteral("Full KES 5,400")};
        // A balance with cents is written with two decimals, so 540.5 becomes 540.50 in field and
        // chip alike, while whole amounts have no decimals.
        QTest::newRow("cents") << 0.0 << 540.5 << true << QStringLiteral("540.50")
                               << QStringList{QStringLiteral("Full KES 540.50")};
    }
    void startsAtTheMinimumAndOffersBothChips() {
        QFETCH(double, minimum);
        QFETCH(double, balance);
        QFETCH(bool, met);
        QFETCH(QString, amount);
        QFETCH(QStringList, chips);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet =
            w.open<RepaySheet>(showRepaySheet(w.page, w.container(), handMade(minimum, balance, met)));
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), amount);
        QCOMPARE(chipTexts(*sheet), chips);
        // A chip replaces whatever was typed.
        sheet->amountField()->setText(QStringLiteral("12"));
        QVERIFY(w.h().tap(chips.last()));
        // After the tap the field must hold the full balance. The row that starts at 1500
        // therefore ends at 5400; the other two start at the full balance, so their own starting
        // amount is expected again.
        QCOMPARE(sheet->amountField()->text(),
                 amount == QStringLiteral("1500") ? QStringLiteral("5400") : amount);
    }

    // The minimum's rate is the group's, written as interest rates are, 20% until it is known.
    void theMinimumNoteStatesTheGroupsRate_data() {
        QTest::addColumn<bool>("met");
        QTest::addColumn<bool>("rulesLoaded");
        QTest::addColumn<QString>("note");
        // The 1,500 is the loan's own minimumOutstanding and is not worked out from the rate: a
        // quarter of the 5,400 balance would be 1,350. Only the percentage in the text comes from
        // the rules.
        QTest::newRow("due, 25%") << false << true
                                  << QStringLiteral(
                                         "Pay at least KES 1,500 more (25% of principal + interest) to roll "
                                         "over at the reducing rate instead of the penalty rate.");
        QTest::newRow("met, 25%") << true << true
                                  << QStringLiteral(
                                         "The 25% minimum is met. Anything more reduces the balance carried "
                                         "into next month.");
        QTest::newRow("met, unknown")
            << true << false
            << QStringLiteral("The 20% minimum is met. Anything more reduces the balance "
                              "carried into next month.");
    }
    void theMinimumNoteStatesTheGroupsRate() {
        QFETCH(bool, met);
        QFETCH(bool, rulesLoaded);
        QFETCH(QString, note);
        SheetWorldOptions options = SheetWorldOptions::with([](GroupFixture& g) {
            g.rules({{"monthlyContribution", 1000}, {"minimumRepaymentRate", 0.25}});
        });
        // The fixture's rules say 0.25 in this case too, but the failing provider keeps them from
        // the sheet, so the note must show 20%. The override has to be added before the options
        // are moved into the world.
        if (!rulesLoaded) {
            options.overrides.push_back(lookupsProvider.overrideWith([](Ref) -> QCoro::Task<Lookups> {
                // With no co_await or co_return in it, this lambda is a plain function, so the
                // exception leaves the call itself rather than a task.
                throw ApiException(QStringLiteral("The lists are down."));
            }));
        }
        SheetWorld w(std::move(options));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        // Waiting for the lookups makes sense only where they load; in the other row the provider
        // throws.
        if (rulesLoaded)
            QVERIFY(await(w.container().future(lookupsProvider)).ok());
        auto* sheet =
            w.open<RepaySheet>(showRepaySheet(w.page, w.container(), handMade(met ? 0 : 1500, 5400, met)));
        QVERIFY(sheet);
        VORIMO_TRY_COMPARE(sheet->minimumNote()->text(), note);
        if (!rulesLoaded) {
            // The picker decision: pick lists that fail to load are told, not passed over.
            VORIMO_TRY_VERIFY(w.h().lastToast() && w.h().lastToast()->error);
            QCOMPARE(w.h().lastToast()->message, QStringLiteral("The lists are down."));
        }
    }

    // Three spaces in the notes must end up stored as no note. The same save also covers a part
    // payment, a picked date and saving by Return from the notes field.
    void aBlankNoteIsSentAsNone() {
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 400); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        const qint64 id = w.group.find(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))
                              .value(QStringLiteral("id"))
                              .toLongLong();
        const Loan loan = await(w.container().read(repositoryProvider)->loan(id)).value->loan;
        auto* sheet = w.open<RepaySheet>(showRepaySheet(w.page, w.container(), loan));
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("100"));
        sheet->notesField()->setText(QStringLiteral("   "));
        // Set before the tap, since the tap is what asks the fake picker for a date. The chosen
        // day then shows as "27 Feb 2026" and is stored as 2026-02-27.
        w.pickers->nextDate = QDate(2026, 2, 27);
        QVERIFY(w.h().tap(QStringLiteral("Paid on")));
        VORIMO_TRY_COMPARE(sheet->dateField()->valueText(), QStringLiteral("27 Feb 2026"));
        QCOMPARE(w.pickers->dateRequests().last().last, QDate(2026, 3, 10));
        QTest::keyClick(sheet->notesField()->editor(), Qt::Key_Return);
        QVERIFY(w.closed());
        const Row repaid =
            w.group.find(QStringLiteral("repayments"), QStringLiteral("loanCode"), QStringLiteral("L1"));
        QCOMPARE(repaid.value(QStringLiteral("amount")).toDouble(), 100.0);
        QCOMPARE(repaid.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2026-02-27"));
        // A null value and an empty string both pass this, but the three spaces that were typed
        // would not.
        QVERIFY(repaid.value(QStringLiteral("notes")).toString().isEmpty());
    }

    // Walks the tab order from the opening focus through amount, chips, date and notes to the save
    // button, without a tap or a direct setFocus.
    void keyboardAloneRecordsARepayment() {
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 400); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        const qint64 id = w.group.find(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))
                              .value(QStringLiteral("id"))
                              .toLongLong();
        const Loan loan = await(w.container().read(repositoryProvider)->loan(id)).value->loan;
        auto* sheet = w.open<RepaySheet>(showRepaySheet(w.page, w.container(), loan));
        QVERIFY(sheet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->amountField()->field()->editor());
        // Leaves the amount for the chips. The loop below then tabs on until the last chip has the
        // focus, so the number of chips is not fixed here, but Tab must be able to reach that
        // chip.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The chips: the last one is the full balance; Space takes it.
        while (QApplication::focusWidget() != sheet->chips().last())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("5400"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->dateField());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->notesField()->editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cleared"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The focus lands on the Button inside the SaveButton and not on the SaveButton itself,
        // hence the search among its children.
        QCOMPARE(QApplication::focusWidget(), sheet->saveButton()->findChild<Button*>());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.closed());
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Repayment recorded. Balance KES 0."));
    }

    void screenshots() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        // An unmet minimum of 1500 puts both chips in the picture.
        QVERIFY(w.open<RepaySheet>(showRepaySheet(w.page, w.container(), handMade(1500, 5400, false))));
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-repayment")))
            QVERIFY(!path.isEmpty());
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc file has to be included after it; without
// that the class's meta-object would be missing when linking.
QTEST_MAIN(TestRepaySheet)
#include "TestRepaySheet.moc"
