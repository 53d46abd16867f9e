#include "ui/sheets/AmountFilter.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/DateRange.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;

class TestAmountText final : public QObject {
    Q_OBJECT

private slots:
    void checksTheAmount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("amount");
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("lone comma") << QStringLiteral(",") << false << 0.0;
        QTest::newRow("lone point") << QStringLiteral(".") << false << 0.0;
        QTest::newRow("zero") << QStringLiteral("0") << false << 0.0;
        QTest::newRow("zero with cents") << QStringLiteral("0.00") << false << 0.0;
        QTest::newRow("two points") << QStringLiteral("1.2.3") << false << 0.0;
        QTest::newRow("letters") << QStringLiteral("12a") << false << 0.0;
        QTest::newRow("sign") << QStringLiteral("-5") << false << 0.0;
        QTest::newRow("exponent") << QStringLiteral("1e5") << false << 0.0;
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << false << 0.0;
        QTest::newRow("grouped") << QStringLiteral("2,500") << true << 2500.0;
        QTest::newRow("cents") << QStringLiteral("125.75") << true << 125.75;
        QTest::newRow("commas anywhere") << QStringLiteral("1,2,5,0") << true << 1250.0;
        QTest::newRow("leading point") << QStringLiteral(".5") << true << 0.5;
        QTest::newRow("trailing point") << QStringLiteral("5.") << true << 5.0;
        QTest::newRow("smallest cent") << QStringLiteral("0.01") << true << 0.01;
    }
    void checksTheAmount() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, amount);
        const std::optional<QString> error = AmountText::error(text, QStringLiteral("KES"));
        QCOMPARE(error.has_value(), !valid);
        if (error)
            QCOMPARE(*error, QStringLiteral("Enter an amount above zero"));
        QCOMPARE(AmountText::amount(text), amount);
    }

    // Up to 999,999,999,999.99 an amount is held to the cent; past it the field says so in the
    // group's currency.
    void refusesAmountsPastTheLargest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("error"); // "" passes
        const QString below = QStringLiteral("Enter an amount below %1 1,000,000,000,000");
        QTest::newRow("the largest") << "999,999,999,999.99"
                                     << "KES"
                                     << "";
        QTest::newRow("the largest, ungrouped") << "999999999999.99"
                                                << "KES"
                                                << "";
        QTest::newRow("a tenth of a cent more") << "999999999999.991"
                                                << "KES" << below.arg("KES");
        QTest::newRow("a trillion") << "1,000,000,000,000"
                                    << "KES" << below.arg("KES");
        QTest::newRow("24 nines") << QString(24, QLatin1Char('9')) << "UGX" << below.arg("UGX");
        QTest::newRow("zero stays the zero message") << "0"
                                                     << "UGX"
                                                     << "Enter an amount above zero";
    }
    void refusesAmountsPastTheLargest() {
        QFETCH(QString, text);
        QFETCH(QString, currency);
        QFETCH(QString, error);
        QCOMPARE(AmountText::error(text, currency).value_or(QString()), error);
        if (error.isEmpty())
            QCOMPARE(AmountText::plainRounded(AmountText::amount(text)),
                     QString(text).remove(QLatin1Char(',')));
    }

    void writesPlainAmountsThatReadBack_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2500.0 << QStringLiteral("2500");
        QTest::newRow("three thousand") << 3000.0 << QStringLiteral("3000");
        QTest::newRow("half") << 250.5 << QStringLiteral("250.50");
        QTest::newRow("cents") << 125.75 << QStringLiteral("125.75");
        QTest::newRow("large") << 12345678.0 << QStringLiteral("12345678");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    }
    void writesPlainAmountsThatReadBack() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(AmountText::plain(value), text);
        QCOMPARE(AmountText::amount(text), value);
    }

    void plainOfNoNumberIsEmpty() {
        QCOMPARE(AmountText::plain(std::numeric_limits<double>::infinity()), QString());
        QCOMPARE(AmountText::plain(std::numeric_limits<double>::quiet_NaN()), QString());
    }

    void typedCharactersAreDroppedOneByOne() {
        QLineEdit edit;
        edit.setValidator(new AmountFilter(&edit));
        edit.show();
        QTest::keyClicks(&edit, QStringLiteral("2,5a00"));
        QCOMPARE(edit.text(), QStringLiteral("2,500"));
        QCOMPARE(AmountText::amount(edit.text()), 2500.0);
        QTest::keyClicks(&edit, QStringLiteral(" -x"));
        QCOMPARE(edit.text(), QStringLiteral("2,500"));
    }

    void pastedCharactersAreDroppedToo_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("currency") << QStringLiteral("KES 1,500.00") << QStringLiteral("1,500.00");
        QTest::newRow("only letters") << QStringLiteral("abc") << QString();
        QTest::newRow("blanks and sign") << QStringLiteral(" -2 000 ") << QStringLiteral("2000");
    }
    void pastedCharactersAreDroppedToo() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QLineEdit edit;
        edit.setValidator(new AmountFilter(&edit));
        edit.show();
        QApplication::clipboard()->setText(pasted);
        edit.paste();
        QCOMPARE(edit.text(), kept);
    }

    void theCursorStaysAmongWhatIsLeft() {
        QLineEdit edit;
        edit.setValidator(new AmountFilter(&edit));
        edit.setText(QStringLiteral("1500"));
        edit.setCursorPosition(2);
        QTest::keyClicks(&edit, QStringLiteral("x7"));
        QCOMPARE(edit.text(), QStringLiteral("15700"));
        QCOMPARE(edit.cursorPosition(), 3);
    }

    void settingATextFiltersIt() {
        QLineEdit edit;
        edit.setValidator(new AmountFilter(&edit));
        edit.setText(QStringLiteral("KES 1,500"));
        QCOMPARE(edit.text(), QStringLiteral("1,500"));
    }

    void dateRanges_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("future");
        QTest::addColumn<QDate>("last");
        QTest::newRow("past only") << QDate(2026, 3, 5) << false << QDate(2026, 3, 5);
        QTest::newRow("future in 2026") << QDate(2026, 3, 5) << true << QDate(2028, 12, 31);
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
        QVERIFY(!range.contains(QDate(2019, 12, 31)));
        QVERIFY(range.contains(today));
        QVERIFY(!range.contains(last.addDays(1)));
        QCOMPARE(range.clamp(QDate(2019, 5, 1)), QDate(2020, 1, 1));
        QCOMPARE(range.clamp(last.addYears(1)), last);
    }
};

QTEST_MAIN(TestAmountText)
#include "TestAmountText.moc"
