/*
 * Feeds single doubles to the formatters behind the app's rates and amounts and compares each
 * result with a text written out by hand. Qt Test runs the slot ending in _data first, then calls
 * the slot of the same name once for each row of the table it built. One table sends the same
 * figure through money, percent, field and multiplier texts, so a formatter that rounds in its own
 * way shows up beside the others. The second table covers only compact money, where large amounts
 * shorten to K and M. No sheet is opened and nothing is stored.
 */
#include "data/models/InterestRate.h"
#include "data/models/Loan.h"
#include "data/models/Rules.h"
#include "data/util/Fmt.h"
#include "ui/profile/ProfileRules.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/InterestRateSheet.h"
#include "ui/sheets/NumberText.h"
#include "ui/sheets/RuleText.h"

#include <QtTest>

using namespace vorimo;

// Every text that shows a rate or an amount rounds the figure as written in decimals, half away
// from zero, not its binary product with a power of ten: 0.07125 * 10000 is 712.4999... and
// 1.005 * 100 is 100.4999... in binary.
class TestFigureTexts final : public QObject {
    Q_OBJECT

private slots:
    // Builds one row per figure with the text wanted from each family of formatters. The values of
    // a row are streamed in the order of the addColumn calls and must match their types, so a new
    // column needs a value at the same place in all rows.
    void everyFormatterRoundsTheDecimalValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("money");        // Fmt::money and Fmt::moneyCompact
        QTest::addColumn<QString>("percent");      // the rates list, the edit sheet's title
        QTest::addColumn<QString>("wholePercent"); // a loan's rate, the profile's rules
        QTest::addColumn<QString>("amountField");  // an amount put back into a field
        QTest::addColumn<QString>("roundedField"); // a figure rounded to cents into a field
        QTest::addColumn<QString>("numberField");  // a rule's figure put back into a field
        QTest::addColumn<QString>("percentField"); // a rate put back into its field
        QTest::addColumn<QString>("multiplier");   // the profile's loan limit
        QTest::addColumn<QString>("savingsTimes"); // the sheets' "<n> times"
        // 7.125 % lies halfway between 7.12 and 7.13 and goes up, to 7.13%. The two fields that
        // take a rate or a rule back keep the full 0.07125 and 7.125, because a rounded text there
        // would change the figure on the next save.
        QTest::newRow("0.07125") << 0.07125 << "KES 0.07"
                                 << "7.13%"
                                 << "7%"
                                 << "0.07"
                                 << "0.07"
                                 << "0.07125"
                                 << "7.125"
                                 << "0.07"
                                 << "0.07 times";
        // The one row where the two amount fields differ: written straight to cents the figure
        // gives 0.00, while rounding it first gives a whole 0 that is written without decimals.
        QTest::newRow("0.00125") << 0.00125 << "KES 0"
                                 << "0.13%"
                                 << "0%"
                                 << "0.00"
                                 << "0"
                                 << "0.00125"
                                 << "0.125"
                                 << "0"
                                 << "0 times";
        // The savings text says "once" here although the profile's limit shows 1.01, so the two
        // multiplier texts must not be merged. The percent field writes 100.50: a fraction gets at
        // least two decimals, while the percent text drops the trailing zero.
        QTest::newRow("1.005") << 1.005 << "KES 1.01"
                               << "100.5%"
                               << "101%"
                               << "1.01"
                               << "1.01"
                               << "1.005"
                               << "100.50"
                               << "1.01"
                               << "once";
        // The third decimal is a 5, so cents go from 2.675 to 2.68, and 267.5 % becomes 268% when
        // shown whole.
        QTest::newRow("2.675") << 2.675 << "KES 2.68"
                               << "267.5%"
                               << "268%"
                               << "2.68"
                               << "2.68"
                               << "2.675"
                               << "267.50"
                               << "2.68"
                               << "2.68 times";
        // 28.5 % is the halfway case for whole percents and becomes 29%, while the cents go from
        // 0.285 to 0.29.
        QTest::newRow("0.285") << 0.285 << "KES 0.29"
                               << "28.5%"
                               << "29%"
                               << "0.29"
                               << "0.29"
                               << "0.285"
                               << "28.50"
                               << "0.29"
                               << "0.29 times";
        // Half away from zero means a negative figure grows in size: -2.675 gives -2.68, not
        // -2.67. A negative multiplier has no sensible count, so the savings text falls back to
        // the words "a multiple of".
        QTest::newRow("-2.675") << -2.675 << "KES -2.68"
                                << "-267.5%"
                                << "-268%"
                                << "-2.68"
                                << "-2.68"
                                << "-2.675"
                                << "-267.50"
                                << "-2.68"
                                << "a multiple of";
        // Figures already exact do not move.
        QTest::newRow("0.0725") << 0.0725 << "KES 0.07"
                                << "7.25%"
                                << "7%"
                                << "0.07"
                                << "0.07"
                                << "0.0725"
                                << "7.25"
                                << "0.07"
                                << "0.07 times";
        // A whole percentage carries no decimals even in the percent field: 267, not 267.00.
        QTest::newRow("2.67") << 2.67 << "KES 2.67"
                              << "267%"
                              << "267%"
                              << "2.67"
                              << "2.67"
                              << "2.67"
                              << "267"
                              << "2.67"
                              << "2.67 times";
    }
    // Sends the row's figure through all the formatters in turn. The first mismatch ends the row,
    // so formatters further down are not checked for that figure until it is put right.
    void everyFormatterRoundsTheDecimalValue() {
        // QFETCH finds a column by the variable's name and type, so renaming a variable means
        // renaming its column too.
        QFETCH(double, value);
        QFETCH(QString, money);
        QFETCH(QString, percent);
        QFETCH(QString, wholePercent);
        QFETCH(QString, amountField);
        QFETCH(QString, roundedField);
        QFETCH(QString, numberField);
        QFETCH(QString, percentField);
        QFETCH(QString, multiplier);
        QFETCH(QString, savingsTimes);
        QCOMPARE(Fmt::money(value), money);
        QCOMPARE(Fmt::moneyCompact(value), money);
        QCOMPARE(InterestRate::percent(value), percent);
        // The description must use the same percent text as the list, followed by the kind of
        // rate.
        QCOMPARE(InterestRate::describe(value, true), percent + QStringLiteral(" Reducing Balance"));
        Loan loan;
        loan.interestRate = value;
        QCOMPARE(loan.ratePercent(), wholePercent);
        // The namespace is spelled out because the fetched local variable wholePercent hides the
        // function of that name.
        QCOMPARE(vorimo::wholePercent(value) + QLatin1Char('%'), wholePercent);
        QCOMPARE(AmountText::plain(value), amountField);
        QCOMPARE(AmountText::plainRounded(value), roundedField);
        QCOMPARE(NumberText::plain(value), numberField);
        QCOMPARE(InterestRateSheet::percentOf(value), percentField);
        QCOMPARE(multiplierText(value), multiplier);
        Rules rules;
        // One figure serves both rules: as a multiplier it gives the "times" text, as a minimum
        // repayment rate the percent text.
        rules.loanToSavingsMultiplier = value;
        rules.minimumRepaymentRate = value;
        QCOMPARE(RuleText::savingsMultiple(rules), savingsTimes);
        QCOMPARE(RuleText::minimumRepayment(rules), percent);
    }

    // Large money keeps its three significant digits on the decimal value too; a sum's binary
    // noise is no cent.
    void compactMoneyRoundsTheDecimalValue_data() {
        // The rows sit on either side of the points where the rounding or the unit changes.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The terms add up to 2,700 in decimals, but 1350.35, 1000.3 and 349.35 have no exact
        // binary form. The sum is left to the program so that the formatter gets whatever noise
        // the addition leaves.
        QTest::newRow("1350.35 + 1000.3 + 349.35") << 1350.35 + 1000.3 + 349.35 << "KES 2,700";
        QTest::newRow("1,234,500") << 1234500.0 << "KES 1.23M";
        // 1.235M is halfway at three digits and goes up to 1.24M, while 1.2345M in the row above
        // stays at 1.23M.
        QTest::newRow("1,235,000") << 1235000.0 << "KES 1.24M";
        // One cent below the halfway point of 100,500, so it stays at 100K; the next row is the
        // halfway point itself and gives 101K.
        QTest::newRow("100,499.99") << 100499.99 << "KES 100K";
        QTest::newRow("100,500") << 100500.0 << "KES 101K";
        QTest::newRow("-100,500") << -100500.0 << "KES -101K";
        // Rounded in thousands this would be 1000K, so the unit has to move on to 1M after the
        // rounding.
        QTest::newRow("999,999") << 999999.0 << "KES 1M";
    }
    void compactMoneyRoundsTheDecimalValue() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Fmt::moneyCompact(value), text);
    }
};

// Supplies main() and runs the private slots. The class is declared in a .cpp file, so the moc
// output has to be included below it for Q_OBJECT to link.
QTEST_MAIN(TestFigureTexts)
#include "TestFigureTexts.moc"
