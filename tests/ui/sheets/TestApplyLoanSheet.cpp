/*
 * Drives the loan application sheet from opening to the stored row or the refusal. Each test
 * builds its own SheetWorld, signs a login in, and only then opens the sheet, so that nothing
 * carries over between tests. The fields are filled directly or by keys, and the sheet is sent by
 * its button, by Ctrl+Return or by save(). Results are read in three places: messages under the
 * fields, the toast log, and the loanApplications rows of the test group. Further tests cover
 * which interest rates are offered, the sentence about the limit, and the layout. Those that need
 * special rates or rules put them into the options before the world is built.
 */
#include "SheetWorld.h"
#include "support/WaitLimit.h"
#include "support/ui/ChooseByKeys.h"

#include "ui/kit/SelectField.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ApplyLoanSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The entries as the user sees them, in order, including the one that leaves the choice to the
// treasurer.
QStringList rateTexts(const ApplyLoanSheet& sheet) {
    QStringList out;
    for (int i = 0; i < sheet.rateField()->count(); ++i)
        out << sheet.rateField()->itemText(i);
    return out;
}

// The last application in the group's books, or an empty Row when there is none, so isEmpty() on
// the result tells that nothing was written.
Row applicationOf(GroupFixture& group) {
    const QList<Row> rows = group.rows(QStringLiteral("loanApplications"));
    return rows.isEmpty() ? Row() : rows.last();
}

} // namespace

class TestApplyLoanSheet final : public QObject {
    Q_OBJECT

private slots:
    // The plain way through: a member fills in every field but the rate, taps the button, and the
    // row holds what was entered.
    void aMemberApplies() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        // Opened without a limit, the sheet has no sentence to show under the amount.
        QCOMPARE(sheet->amountField()->supportingText(), QString());
        QCOMPARE(rateTexts(*sheet), (QStringList{QStringLiteral("Let the treasurer choose"),
                                                 QStringLiteral("7% Reducing Balance"),
                                                 QStringLiteral("10% Initial / Penalty")}));
        QCOMPARE(sheet->rateField()->currentText(), QStringLiteral("Let the treasurer choose"));
        sheet->amountField()->setText(QStringLiteral("25,000"));
        sheet->monthsSlider()->setValue(6);
        // The blanks around the purpose are there to be trimmed: the row below must hold "school
        // fees".
        sheet->purposeField()->setText(QStringLiteral("  school fees  "));
        // Counted before the tap, so that a toast already in the log is not taken for the answer
        // to it.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Send application")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message,
                 QStringLiteral("Your application has been sent to the officials."));
        QVERIFY(w.closed());
        const Row row = applicationOf(w.group);
        // The comma is gone from the stored value: "25,000" is kept as the number 25000.
        QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 25000.0);
        QCOMPARE(row.value(QStringLiteral("months")).toInt(), 6);
        QCOMPARE(row.value(QStringLiteral("purpose")).toString(), QStringLiteral("school fees"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Submitted"));
        // Sending gives one light tap of feedback, and nothing else on the way here may add a
        // second.
        QCOMPARE(w.haptics->count(HapticKind::LightImpact), 1);
    }

    void theRepaymentPeriodFollowsTheSlider() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        // One month is the starting value and takes the singular.
        QCOMPARE(sheet->periodLabel()->text(), QStringLiteral("Repay over 1 month"));
        sheet->monthsSlider()->setFocus();
        QTest::keyClick(sheet->monthsSlider(), Qt::Key_Right);
        QCOMPARE(sheet->periodLabel()->text(), QStringLiteral("Repay over 2 months"));
        // End jumps to the slider's maximum, so this also fixes the longest period at 12 months.
        QTest::keyClick(sheet->monthsSlider(), Qt::Key_End);
        QCOMPARE(sheet->periodLabel()->text(), QStringLiteral("Repay over 12 months"));
        QCOMPARE(sheet->months(), 12);
    }

    // The slider's value label shows the months in digits as it moves.
    void theSliderShowsTheMonthsInDigits() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        TextLabel* value = sheet->monthsValueLabel();
        // The label must be in view from the start, before the slider is first moved.
        QVERIFY(value && value->isVisible());
        QCOMPARE(value->text(), QStringLiteral("1"));
        sheet->monthsSlider()->setFocus();
        QTest::keyClick(sheet->monthsSlider(), Qt::Key_Right);
        QCOMPARE(value->text(), QStringLiteral("2"));
        QTest::keyClick(sheet->monthsSlider(), Qt::Key_End);
        QCOMPARE(value->text(), QStringLiteral("12"));
        // Beside the slider, on its line.
        const QRect slider(sheet->monthsSlider()->mapTo(sheet, QPoint(0, 0)), sheet->monthsSlider()->size());
        // Both rectangles are mapped to the sheet, since positions relative to different parents
        // could not be compared.
        const QRect label(value->mapTo(sheet, QPoint(0, 0)), value->size());
        QVERIFY(label.left() >= slider.right());
        // Their vertical spans have to overlap, which puts the label on the slider's line without
        // demanding equal heights.
        QVERIFY(label.top() < slider.bottom() && label.bottom() > slider.top());
    }

    // Without rates to offer, nothing stands between the slider and the purpose, not even a gap;
    // with rates, the drop-down stands there with its gaps.
    void withoutRatesNothingFollowsTheSlider_data() {
        QTest::addColumn<bool>("rates");
        QTest::newRow("no rates") << false;
        QTest::newRow("rates") << true;
    }
    void withoutRatesNothingFollowsTheSlider() {
        QFETCH(bool, rates);
        Lookups lookups;
        if (rates) {
            InterestRate rate;
            rate.id = 5;
            // Rates are held as fractions, so 0.07 is 7%.
            rate.rate = 0.07;
            rate.isReducing = true;
            lookups.interestRates = {rate};
        }
        SheetWorldOptions options;
        // The override replaces the pick lists the sheet would otherwise load, and has to be in
        // the options before they are moved into the world.
        options.overrides.push_back(lookupsProvider.overrideWithValue(lookups));
        SheetWorld w(std::move(options));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        // Positions are read below, so the layout has to come to rest first.
        ScreenHarness::settle();
        QWidget* sliderRow = sheet->monthsSlider()->parentWidget();
        QWidget* purpose = sheet->purposeField();
        // The point at the row's full height is the first line of pixels below it, so a purpose
        // field that follows directly has exactly this top.
        const int sliderBottom = sliderRow->mapTo(sheet, QPoint(0, sliderRow->height())).y();
        const int purposeTop = purpose->mapTo(sheet, QPoint(0, 0)).y();
        QCOMPARE(sheet->rateBlock()->isVisible(), rates);
        // The gaps belong to the rate block itself: its height alone fills the distance, and
        // hiding it takes them away too.
        if (rates)
            QCOMPARE(purposeTop - sliderBottom, sheet->rateBlock()->height());
        else
            QCOMPARE(purposeTop, sliderBottom);
    }

    // The limit's sentence states the group's multiplier, and no figure while the group sets none.
    void theLimitStatesTheGroupsMultiplier_data() {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QString>("text");
        // Two is written as a word, "twice"; other multipliers are written as figures, and 1.5
        // keeps its decimal.
        QTest::newRow("2") << 2.0
                           << QStringLiteral(
                                  "You can borrow up to KES 10,000 (twice your savings, less what you owe).");
        QTest::newRow("3")
            << 3.0
            << QStringLiteral("You can borrow up to KES 10,000 (3 times your savings, less what you owe).");
        QTest::newRow("1.5") << 1.5
                             << QStringLiteral(
                                    "You can borrow up to KES 10,000 (1.5 times your savings, less what you "
                                    "owe).");
        // A multiplier of 0 means none is set, so the sentence must not say "0 times".
        QTest::newRow("not set") << 0.0
                                 << QStringLiteral(
                                        "You can borrow up to KES 10,000 (a multiple of your savings, less "
                                        "what you owe).");
    }
    void theLimitStatesTheGroupsMultiplier() {
        QFETCH(double, multiplier);
        QFETCH(QString, text);
        SheetWorld w(SheetWorldOptions::with([multiplier](GroupFixture& g) {
            g.rules({{"monthlyContribution", 1000}, {"loanToSavingsMultiplier", multiplier}});
        }));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        // The limit is handed in ready-made. It stays KES 10,000 in every row while the multiplier
        // changes, so the sentence does not work it out itself.
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container(), 10000.0));
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->supportingText(), text);
        // Information only: an amount above it is sent as typed.
        sheet->amountField()->setText(QStringLiteral("50000"));
        sheet->purposeField()->setText(QStringLiteral("a dairy cow"));
        sheet->save();
        QVERIFY(w.closed());
        // Five times the stated limit arrives unchanged.
        QCOMPARE(applicationOf(w.group).value(QStringLiteral("amount")).toDouble(), 50000.0);
    }

    // A chosen rate that disappears from the lists must not quietly turn into the treasurer's
    // choice: the sheet keeps its id, sends it, and shows the refusal.
    void aChosenRateThatVanishesIsStillSentAndRefused() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        QComboBox* rate = sheet->rateField()->comboBox();
        rate->setFocus();
        // Chooses the last row, which is the rate with id 2.
        QVERIFY(test::chooseRowByKeys(rate, rate->count() - 1));
        QCOMPARE(sheet->interestRateId(), std::optional<qint64>(2));
        // The treasurer deactivates the rate meanwhile; the reloaded lists no longer hold it.
        w.group.rates({{1, 0.07, true}, {2, 0.1, false, false}});
        refreshChama(w.container());
        // The reload takes time, so this waits until two entries are left: the treasurer's choice
        // and the 7% rate.
        VORIMO_TRY_COMPARE(rateTexts(*sheet).size(), 2);
        // The drop-down can no longer name the rate and shows nothing, while the id behind it is
        // still 2.
        QCOMPARE(sheet->rateField()->currentText(), QString());
        QCOMPARE(sheet->interestRateId(), std::optional<qint64>(2));
        sheet->amountField()->setText(QStringLiteral("3000"));
        sheet->purposeField()->setText(QStringLiteral("stock for the shop"));
        const qsizetype toasts = w.h().toastLog().size();
        // Ctrl+Return sends from within the purpose, where Return alone would start a new line.
        QTest::keyClick(sheet->purposeField()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Choose one of the group's interest rates."));
        QVERIFY(w.h().lastToast()->error);
        // After a refusal the sheet stays open, is ready for another try, and still has the text
        // that was typed.
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->purposeField()->text(), QStringLiteral("stock for the shop"));
    }

    void aLoginWithoutAMemberIsRefused() {
        SheetWorld w;
        // This login has no member behind it. The amount and purpose below are both acceptable, so
        // the refusal can only come from that.
        QVERIFY(w.signInLoaded(QStringLiteral("secretary")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("1000"));
        sheet->purposeField()->setText(QStringLiteral("fees"));
        const qsizetype toasts = w.h().toastLog().size();
        sheet->save();
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Your account is not linked to a member."));
        QCOMPARE(w.h().overlays().size(), 1);
    }

    void aPurposeOfTwoLettersIsRefused() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("1000"));
        // Six characters as typed, but only "ab" once trimmed, so the length has to be judged
        // after trimming.
        sheet->purposeField()->setText(QStringLiteral("  ab  "));
        sheet->save();
        // Read straight after save() with no waiting: the sheet finds this fault itself, and
        // neither gets busy nor writes a row.
        QCOMPARE(sheet->purposeField()->errorText(),
                 QStringLiteral("Tell the officials what the loan is for"));
        QVERIFY(!sheet->isBusy());
        QVERIFY(applicationOf(w.group).isEmpty());
    }

    // Rates: the pick lists', else the rules' active ones, else no field and the treasurer chooses.
    void theRatesOffered_data() {
        QTest::addColumn<bool>("listRates");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<QStringList>("offered");
        // Both sources are filled here, and the 12.5% rate of the rules must not show up beside
        // those of the pick lists.
        QTest::newRow("pick lists") << true << true
                                    << QStringList{QStringLiteral("Let the treasurer choose"),
                                                   QStringLiteral("Weekly special"),
                                                   QStringLiteral("10% Initial / Penalty")};
        QTest::newRow("rules") << false << true
                               << QStringList{QStringLiteral("Let the treasurer choose"),
                                              QStringLiteral("12.5% Reducing Balance")};
        QTest::newRow("none") << false << false << QStringList();
    }
    void theRatesOffered() {
        QFETCH(bool, listRates);
        QFETCH(bool, rules);
        QFETCH(QStringList, offered);
        Lookups lookups;
        if (listRates) {
            InterestRate named;
            named.id = 5;
            named.rate = 0.05;
            named.isReducing = true;
            // A rate with a name of its own is listed by that name instead of "5% Reducing
            // Balance".
            named.customName = QStringLiteral("Weekly special");
            InterestRate penalty;
            penalty.id = 6;
            penalty.rate = 0.1;
            lookups.interestRates = {named, penalty};
        }
        if (rules) {
            Rules r;
            InterestRate active;
            active.id = 8;
            active.rate = 0.125;
            active.isReducing = true;
            // Present only to be left out: the "rules" row expects the active 12.5% rate and no
            // 30% one.
            InterestRate inactive;
            inactive.id = 9;
            inactive.rate = 0.3;
            inactive.isActive = false;
            r.interestRates = {active, inactive};
            lookups.rules = r;
        }
        SheetWorldOptions options;
        options.overrides.push_back(lookupsProvider.overrideWithValue(lookups));
        SheetWorld w(std::move(options));
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->rateField()->isVisible(), !offered.isEmpty());
        // With nothing offered the field is hidden, so its entries are not looked at.
        if (!offered.isEmpty())
            QCOMPARE(rateTexts(*sheet), offered);
        // The negation applies to find() alone, so the caption has to be missing exactly when no
        // rate is offered.
        QVERIFY(!w.h().find(QStringLiteral("Interest rate")) == offered.isEmpty());
    }

    // Goes through the sheet with keys only, sending each to whatever has the focus, so a wrong
    // tab order fails at the next check of the focus.
    void keyboardAloneSendsAnApplication() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container(), 10000.0));
        QVERIFY(sheet);
        // The first Tab after opening has to land in the amount.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->amountField()->field()->editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4500"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->monthsSlider());
        // Two steps to the right lead from 1 month to the 3 expected in the row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->rateField()->comboBox());
        // Down opens the rates on the first, Return chooses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        VORIMO_TRY_VERIFY(sheet->rateField()->isListOpen());
        // An open list takes its keys in a widget of its own, so Return goes there and not to the
        // drop-down.
        QTest::keyClick(test::keysOfOpenList(sheet->rateField()->comboBox()), Qt::Key_Return);
        VORIMO_TRY_VERIFY(!sheet->rateField()->isListOpen());
        // This Tab reaches the purpose only if closing the list gave the focus back to the
        // drop-down.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->purposeField()->textEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a water tank"));
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(w.toasted(toasts));
        QVERIFY(w.closed());
        const Row row = applicationOf(w.group);
        QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 4500.0);
        QCOMPARE(row.value(QStringLiteral("months")).toInt(), 3);
        QCOMPARE(row.value(QStringLiteral("purpose")).toString(), QStringLiteral("a water tank"));
    }

    // The whole sheet fits, down to the 22 below its button, wherever the window has the room;
    // on a wide window its wrapped texts once asked for more height than they take.
    void fitsWithoutScrolling_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(420, 860);
        QTest::newRow("wide") << QSize(1280, 800);
    }
    void fitsWithoutScrolling() {
        QFETCH(QSize, size);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        // Resized before the sheet opens, so that it is laid out for this size from the beginning.
        w.h().frame().resize(size);
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container(), 10000.0));
        QVERIFY(sheet);
        ScreenHarness::settle(5);
        SheetFrame* frame = sheet->frame();
        // A scroll bar whose maximum is 0 has nowhere to go, which means the whole content is in
        // view.
        QCOMPARE(frame->verticalScrollBar()->maximum(), 0);
        const QRect button(sheet->saveButton()->mapTo(frame->viewport(), QPoint(0, 0)),
                           sheet->saveButton()->size());
        // bottom() is the last line of pixels inside the button: a top of 730 and a height of 48
        // give 777, and 777 + 22 = 799 still fits a viewport of 800. On failure both numbers are
        // printed.
        QVERIFY2(
            button.bottom() + 22 <= frame->viewport()->height(),
            qPrintable(QStringLiteral("%1 + 22 > %2").arg(button.bottom()).arg(frame->viewport()->height())));
    }

    // Takes pictures of a filled sheet for looking at; only the returned paths are checked, not
    // what the pictures show.
    void screenshots() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("M001")));
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(w.page, w.container(), 10000.0));
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("8,000"));
        sheet->monthsSlider()->setValue(4);
        sheet->purposeField()->setText(QStringLiteral("Stock for the shop before the holidays"));
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-apply-loan")))
            QVERIFY(!path.isEmpty());
    }
};

QTEST_MAIN(TestApplyLoanSheet)
#include "TestApplyLoanSheet.moc"
