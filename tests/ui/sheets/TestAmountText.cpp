/*
 * Checks how a typed amount is judged, read and written back, how a field reacts while a wrong
 * character is typed or pasted, and which days a date field offers. The table-driven tests call
 * AmountText, AmountSlip and DateRange directly with a text or date and the answer expected. The
 * field tests build a TextField, install AmountSlip on it, show it, and then send keys or a paste
 * to its inner editor, reading the message and text back from the field. Those checks involve no
 * save, so the message has to come from the typing itself. Each test makes its own field and
 * shares none with another.
 */
#include "support/ui/TypeInto.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountSlip.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/DateRange.h"
#include "ui/theme/AppTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace vorimo;

class TestAmountText final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test function, so the views are prepared before any
    // field is built.
    void initTestCase() { test::prepareViews(); }

    // Commas stand only between groups of three digits of the whole part, and two decimals at
    // most: any other text with digits is no amount, never read as another one.
    void checksTheAmount_data() {
        QTest::addColumn<QString>("text");
        // The error decides the third column too: each refused row expects the amount 0.
        QTest::addColumn<QString>("error"); // "" passes
        QTest::addColumn<double>("amount");
        const QString zero = QStringLiteral("Enter an amount above zero");
        const QString digits = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
        // This row and the next three hold no digit at all, so they count as nothing entered and
        // get the zero message, not the one about digits.
        QTest::newRow("empty") << QString() << zero << 0.0;
        QTest::newRow("blanks") << QStringLiteral("  ") << zero << 0.0;
        QTest::newRow("lone comma") << QStringLiteral(",") << zero << 0.0;
        QTest::newRow("lone point") << QStringLiteral(".") << zero << 0.0;
        QTest::newRow("zero") << QStringLiteral("0") << zero << 0.0;
        QTest::newRow("zero with cents") << QStringLiteral("0.00") << zero << 0.0;
        // 400 nines are well formed but exceed what a double can hold (about 1.8e308). The text
        // ends up as no amount, with the zero message and not the one for amounts past the
        // largest.
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << zero << 0.0;
        QTest::newRow("letter O for zero") << QStringLiteral("2,5OO") << digits << 0.0;
        QTest::newRow("comma before one digit") << QStringLiteral("2,5") << digits << 0.0;
        QTest::newRow("comma before four digits") << QStringLiteral("1,2345") << digits << 0.0;
        // Dropping the comma here would turn a meant 12.50 into 1250, a hundred times as much, so
        // the text is refused and not repaired.
        QTest::newRow("comma before two digits") << QStringLiteral("12,50") << digits << 0.0;
        QTest::newRow("commas anywhere") << QStringLiteral("1,2,5,0") << digits << 0.0;
        QTest::newRow("leading comma") << QStringLiteral(",500") << digits << 0.0;
        QTest::newRow("trailing comma") << QStringLiteral("2,500,") << digits << 0.0;
        QTest::newRow("comma for the point") << QStringLiteral("2500,50") << digits << 0.0;
        QTest::newRow("comma among the decimals") << QStringLiteral("0.1,5") << digits << 0.0;
        QTest::newRow("three decimals") << QStringLiteral("12.345") << digits << 0.0;
        // A general number parser would take this as 100000; as an amount it is refused, since
        // only digits, points and commas belong in one.
        QTest::newRow("exponent") << QStringLiteral("1e5") << digits << 0.0;
        QTest::newRow("minus") << QStringLiteral("-5") << digits << 0.0;
        QTest::newRow("plus") << QStringLiteral("+5") << digits << 0.0;
        QTest::newRow("letters") << QStringLiteral("12a") << digits << 0.0;
        QTest::newRow("blank inside") << QStringLiteral("2 500") << digits << 0.0;
        QTest::newRow("two points") << QStringLiteral("1.2.3") << digits << 0.0;
        QTest::newRow("currency") << QStringLiteral("KES 500") << digits << 0.0;
        QTest::newRow("whole") << QStringLiteral("2500") << QString() << 2500.0;
        QTest::newRow("grouped") << QStringLiteral("2,500") << QString() << 2500.0;
        QTest::newRow("grouped twice, cents") << QStringLiteral("1,250,000.50") << QString() << 1250000.5;
        QTest::newRow("grouped, one decimal") << QStringLiteral("1,250.5") << QString() << 1250.5;
        QTest::newRow("blanks around") << QStringLiteral(" 2500 ") << QString() << 2500.0;
        QTest::newRow("cents") << QStringLiteral("125.75") << QString() << 125.75;
        // A point needs digits on one side only: ".5" is 0.5, and "2500." in the next row is 2500.
        QTest::newRow("leading point") << QStringLiteral(".5") << QString() << 0.5;
        QTest::newRow("trailing point") << QStringLiteral("2500.") << QString() << 2500.0;
        QTest::newRow("smallest cent") << QStringLiteral("0.01") << QString() << 0.01;
    }
    void checksTheAmount() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(double, amount);
        // A passing text has no error at all; value_or turns that into the empty string the table
        // uses for it.
        QCOMPARE(AmountText::error(text, QStringLiteral("KES")).value_or(QString()), error);
        // A refused text reads as 0, so a caller that must tell a refusal from a typed zero needs
        // error() or number().
        QCOMPARE(AmountText::amount(text), amount);
        // A number is read only from a text written as an amount.
        QCOMPARE(AmountText::number(text).has_value(), AmountText::isWritten(text) && text.size() < 400);
    }

    // Up to 999,999,999,999.99 an amount is held to the cent; past it the field says so in the
    // group's currency.
    void refusesAmountsPastTheLargest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("error"); // "" passes
        const QString below = QStringLiteral("Enter an amount below %1 1,000,000,000,000");
        // The rows use plain literals, which Qt Test stores as QString, the type the columns are
        // declared with.
        QTest::newRow("the largest") << "999,999,999,999.99"
                                     << "KES"
                                     << "";
        QTest::newRow("the largest, ungrouped") << "999999999999.99"
                                                << "KES"
                                                << "";
        // One cent above the largest amount is exactly the bound named in the message, so the
        // bound itself is already refused.
        QTest::newRow("a cent more") << "1000000000000.00"
                                     << "KES" << below.arg("KES");
        QTest::newRow("a trillion") << "1,000,000,000,000"
                                    << "KES" << below.arg("KES");
        QTest::newRow("24 nines") << QString(24, QLatin1Char('9')) << "UGX" << below.arg("UGX");
        // The check for zero answers without a currency, whichever one is passed in.
        QTest::newRow("zero stays the zero message") << "0"
                                                     << "UGX"
                                                     << "Enter an amount above zero";
    }
    void refusesAmountsPastTheLargest() {
        QFETCH(QString, text);
        QFETCH(QString, currency);
        QFETCH(QString, error);
        QCOMPARE(AmountText::error(text, currency).value_or(QString()), error);
        // Accepted rows must also survive the trip through a double: "999,999,999,999.99" is read,
        // written by plainRounded and has to come back as "999999999999.99", with no cent lost.
        if (error.isEmpty())
            QCOMPARE(AmountText::plainRounded(AmountText::amount(text)),
                     QString(text).remove(QLatin1Char(',')));
    }

    void writesPlainAmountsThatReadBack_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2500.0 << QStringLiteral("2500");
        QTest::newRow("three thousand") << 3000.0 << QStringLiteral("3000");
        // Cents are written with two decimals or not at all: 250.5 becomes "250.50", while 2500.0
        // stays "2500".
        QTest::newRow("half") << 250.5 << QStringLiteral("250.50");
        QTest::newRow("cents") << 125.75 << QStringLiteral("125.75");
        // Eight digits must come out in full, with neither commas nor an exponent such as
        // 1.23457e+07.
        QTest::newRow("large") << 12345678.0 << QStringLiteral("12345678");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    }
    void writesPlainAmountsThatReadBack() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(AmountText::plain(value), text);
        // The written text has to read back as the very same value, so a field filled by plain()
        // can be saved again unchanged.
        QCOMPARE(AmountText::amount(text), value);
    }

    void plainOfNoNumberIsEmpty() {
        // Infinity and NaN have no digits to show, so a field filled from them stays empty instead
        // of showing "inf" or "nan".
        QCOMPARE(AmountText::plain(std::numeric_limits<double>::infinity()), QString());
        QCOMPARE(AmountText::plain(std::numeric_limits<double>::quiet_NaN()), QString());
    }

    // A key no amount is written with is kept where it is typed, and told at once: the field says
    // how to write an amount (and screen readers are told). Dropping it would leave another
    // amount than the one meant ("2,5OO" as "2,5").
    void aKeyNoAmountIsWrittenWithIsKeptAndTold() {
        TextField field(QStringLiteral("Amount"));
        AmountSlip::install(&field, AmountText::kDigits);
        field.show();
        // Correct grouping raises nothing on the way, which shows that the message below comes
        // from the letter alone.
        QTest::keyClicks(field.editor(), QStringLiteral("2,500"));
        QCOMPARE(field.errorText(), QString());
        QTest::keyClicks(field.editor(), QStringLiteral("O"));
        QCOMPARE(field.text(), QStringLiteral("2,500O"));
        QCOMPARE(field.errorText(), QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50."));
        // Screen readers take the message from the editor's accessible description, so it has to
        // match what the field shows.
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(field.editor());
        QVERIFY(editor);
        QCOMPARE(editor->text(QAccessible::Description), field.errorText());
        // More wrong keys, a blank and a minus among them, are appended as typed, and the message
        // neither changes nor goes away.
        QTest::keyClicks(field.editor(), QStringLiteral(" -xe"));
        QCOMPARE(field.text(), QStringLiteral("2,500O -xe"));
        QCOMPARE(field.errorText(), QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50."));
    }

    // The characters no amount is written with are drawn in the error colour, so that "25OO" does
    // not read as "2500" in the amount's heavy face; put right, the text is drawn as any other.
    void theWrongCharactersAreMarked() {
        TextField field(QStringLiteral("Amount"));
        AmountSlip::install(&field, AmountText::kDigits);
        field.resize(320, 80);
        field.show();
        const QColor error = AppTheme::active().textField.errorEdge;
        // Counts the pixels of the editor that are close to the error colour. Letter edges are
        // blended with the background, so an exact match would miss many; a pixel counts when its
        // three channel differences add up to less than 60, for example 20 + 20 + 19.
        const auto reddish = [&field, error] {
            const QImage picture = field.editor()->grab().toImage();
            int count = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    count += std::abs(c.red() - error.red()) + std::abs(c.green() - error.green()) +
                                         std::abs(c.blue() - error.blue()) <
                                     60
                                 ? 1
                                 : 0;
                }
            }
            return count;
        };
        QTest::keyClicks(field.editor(), QStringLiteral("2500"));
        QCoreApplication::processEvents();
        // Without this zero for a correct text, the count after the wrong one would prove nothing.
        QCOMPARE(reddish(), 0);
        test::typeInto(field.editor(), QStringLiteral("25OO"), test::Typing::OverSelection);
        QCoreApplication::processEvents();
        // How many pixels two letters cover depends on the font, so only a lower limit is checked.
        QVERIFY(reddish() > 20);
        QCOMPARE(field.text(), QStringLiteral("25OO"));
        test::typeInto(field.editor(), QStringLiteral("2500"), test::Typing::OverSelection);
        QCoreApplication::processEvents();
        // The same field is put right here, so a mark left behind from the text before would be
        // counted.
        QCOMPARE(reddish(), 0);
        QCOMPARE(field.text(), QStringLiteral("2500"));
    }

    // A paste goes in as it is; one with anything but digits, points and commas is told at once.
    void aPasteIsKeptAsPasted_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("told");
        QTest::newRow("letter O for zero") << QStringLiteral("2,5OO") << true;
        QTest::newRow("currency") << QStringLiteral("KES 1,500.00") << true;
        QTest::newRow("only letters") << QStringLiteral("abc") << true;
        QTest::newRow("blanks and sign") << QStringLiteral(" -2 000 ") << true;
        // Pasted behind the typed "1" this makes "1,500.50", a proper amount, so nothing is told.
        QTest::newRow("grouped") << QStringLiteral(",500.50") << false;
    }
    void aPasteIsKeptAsPasted() {
        QFETCH(QString, pasted);
        QFETCH(bool, told);
        TextField field(QStringLiteral("Amount"));
        AmountSlip::install(&field, AmountText::kDigits);
        field.show();
        QTest::keyClicks(field.editor(), QStringLiteral("1"));
        QApplication::clipboard()->setText(pasted);
        field.editor()->paste();
        // The blanks of " -2 000 " have to be there as well, including the last one.
        QCOMPARE(field.text(), QStringLiteral("1") + pasted);
        QCOMPARE(field.hasError(), told);
    }

    // Blanks around a figure are no slip; anything else but its characters is.
    void whatIsASlip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commas");
        QTest::addColumn<bool>("slip");
        QTest::newRow("digits") << QStringLiteral("2,500.50") << true << false;
        QTest::newRow("blanks around") << QStringLiteral(" 2500 ") << true << false;
        QTest::newRow("blank inside") << QStringLiteral("2 500") << true << true;
        QTest::newRow("letter O") << QStringLiteral("25OO") << true << true;
        QTest::newRow("minus") << QStringLiteral("-5") << true << true;
        QTest::newRow("exponent") << QStringLiteral("1e5") << true << true;
        // The same character is fine or a slip depending on the flag, which says whether the field
        // takes commas.
        QTest::newRow("comma without commas") << QStringLiteral("7,5") << false << true;
        // An empty text holds no wrong character; that an amount is still needed is for
        // AmountText::error to say.
        QTest::newRow("empty") << QString() << true << false;
    }
    void whatIsASlip() {
        QFETCH(QString, text);
        QFETCH(bool, commas);
        QFETCH(bool, slip);
        QCOMPARE(AmountSlip::holdsSlip(text, commas), slip);
    }

    // Without commas (a rate), a comma is told like a letter, and kept.
    void aFieldWithoutCommasTellsOfThem() {
        TextField field(QStringLiteral("Rate"));
        // The last argument turns commas into slips, and the message is the caller's own.
        AmountSlip::install(&field, QStringLiteral("Enter a rate"), false);
        field.show();
        QTest::keyClicks(field.editor(), QStringLiteral("7,5"));
        QCOMPARE(field.text(), QStringLiteral("7,5"));
        QCOMPARE(field.errorText(), QStringLiteral("Enter a rate"));
    }

    void dateRanges_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("future");
        QTest::addColumn<QDate>("last");
        QTest::newRow("past only") << QDate(2026, 3, 5) << false << QDate(2026, 3, 5);
        QTest::newRow("future in 2026") << QDate(2026, 3, 5) << true << QDate(2028, 12, 31);
        // The last day counts whole years from today's year: any day of 2026, its last one too,
        // allows dates up to the end of 2028.
        QTest::newRow("new year's eve") << QDate(2026, 12, 31) << true << QDate(2028, 12, 31);
        QTest::newRow("first day") << QDate(2026, 1, 1) << false << QDate(2026, 1, 1);
    }
    void dateRanges() {
        QFETCH(QDate, today);
        QFETCH(bool, future);
        QFETCH(QDate, last);
        const DateRange range = DateRange::forField(today, future);
        QCOMPARE(range.first, QDate(2020, 1, 1));
        QCOMPARE(range.last, last);
        // The range includes both of its ends, so the days just outside them are the ones tested.
        QVERIFY(!range.contains(QDate(2019, 12, 31)));
        QVERIFY(range.contains(today));
        QVERIFY(!range.contains(last.addDays(1)));
        // A day outside is moved to the nearer end: May 2019 becomes the first day, and a year
        // past the end becomes the last.
        QCOMPARE(range.clamp(QDate(2019, 5, 1)), QDate(2020, 1, 1));
        QCOMPARE(range.clamp(last.addYears(1)), last);
    }
};

// Supplies main() with the application object that widgets need; the moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAmountText)
#include "TestAmountText.moc"
