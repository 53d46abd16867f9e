/*
 * Pins the exact text that the Fmt functions give for amounts, counts, names, days, greetings,
 * phone numbers and ordinals. A slot ending in _data fills a table, and QtTest then runs the slot
 * of the same name once for each row, where QFETCH reads the columns by name and type. Texts that
 * depend on the present moment are given a SettableClock, so the results don't change with the day
 * of the run. Two settings are shared by the whole process: the time zone, set once before any row
 * is built, and the default locale, which one test changes and cleanup resets after each row.
 */
#include "data/util/Clock.h"
#include "data/util/Fmt.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <ctime>
#include <limits>

using namespace vorimo;

// QtTest finds the tests through the private slots and pairs them by name alone: a _data slot
// whose name doesn't match its test exactly is not used as that test's table. initTestCase and
// cleanup are names QtTest calls by itself.
class TestFmt final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void money_data();
    void money();
    void moneyCompact_data();
    void moneyCompact();
    void compact_data();
    void compact();
    void count_data();
    void count();
    void initials_data();
    void initials();
    void dates_data();
    void dates();
    void relativeDay_data();
    void relativeDay();
    void untilDay_data();
    void untilDay();
    void dayLabelsCountCalendarDaysAcrossDaylightSaving();
    void greeting_data();
    void greeting();
    void phone_data();
    void phone();
    void ordinal_data();
    void ordinal();
    void formatsIgnoreTheMachineLocale_data();
    void formatsIgnoreTheMachineLocale();
};

namespace {

// A moment in local time, so the real time between two of them depends on the zone that
// initTestCase sets.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

void TestFmt::initTestCase() {
    // A zone with daylight saving, so the calendar-day test meets a 23-hour day.
    qputenv("TZ", "America/New_York");
    // Makes the C library take up the new TZ value; changing the environment alone need not reach
    // its time conversions.
    tzset();
}

// Runs after each row, also after a failed one. A failing QCOMPARE returns from the test at once,
// so a reset at the end of the test itself would be skipped and the foreign locale would leak into
// later rows.
void TestFmt::cleanup() {
    QLocale::setDefault(QLocale::c());
}

// Cents appear only when the amount, once rounded to cents, is not whole: 2500.5 gives 2,500.50,
// while 1234.999 rounds to 1235.00 and loses them. The sign stands between the currency and the
// digits.
void TestFmt::money_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 2500.0 << "KES"
                           << "KES 2,500";
    QTest::newRow("cents") << 2500.5 << "KES"
                           << "KES 2,500.50";
    QTest::newRow("less than a cent") << 0.004 << "KES"
                                      << "KES 0";
    // The sign has to be settled after rounding: -0.004 rounds to a negative zero, which would
    // otherwise print as -0.
    QTest::newRow("negative less than a cent, no -0") << -0.004 << "KES"
                                                      << "KES 0";
    QTest::newRow("negative with cents") << -75.25 << "USD"
                                         << "USD -75.25";
    QTest::newRow("negative whole") << -2500.0 << "KES"
                                    << "KES -2,500";
    QTest::newRow("negative thousands with cents") << -1234.5 << "KES"
                                                   << "KES -1,234.50";
    QTest::newRow("cents round up to a whole amount") << 1234.999 << "KES"
                                                      << "KES 1,235";
    QTest::newRow("half a cent rounds away from zero") << 0.005 << "KES"
                                                       << "KES 0.01";
    QTest::newRow("half a cent, negative") << -0.005 << "KES"
                                           << "KES -0.01";
    QTest::newRow("millions") << 1234567.891 << "KES"
                              << "KES 1,234,567.89";
    QTest::newRow("under a unit") << 0.5 << "KES"
                                  << "KES 0.50";
    QTest::newRow("zero") << 0.0 << "KES"
                          << "KES 0";
    // In cents this is 1e19, more than a signed 64-bit integer holds (about 9.22e18), so counting
    // cents in such an integer would overflow here.
    QTest::newRow("beyond the cent range") << 1.0e17 << "KES"
                                           << "KES 100,000,000,000,000,000";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "KES"
                                  << "KES NaN";
}

void TestFmt::money() {
    QFETCH(double, amount);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::money(amount, currency), expected);
}

// Amounts are shortened from 100,000 up, judged by size without the sign; smaller ones read as
// money gives them. Shortened ones keep at most three significant digits, and trailing zeros go:
// 1.50T reads 1.5T.
void TestFmt::moneyCompact_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("below the threshold keeps cents") << 99999.99 << "KES 99,999.99";
    QTest::newRow("exactly the threshold") << 100000.0 << "KES 100K";
    QTest::newRow("thousands") << 250000.0 << "KES 250K";
    QTest::newRow("three significant digits") << 123456.0 << "KES 123K";
    QTest::newRow("half rounds away from zero") << 123500.0 << "KES 124K";
    QTest::newRow("negative millions") << -1234567.0 << "KES -1.23M";
    QTest::newRow("negative at the threshold") << -100000.0 << "KES -100K";
    // The unit must be chosen after rounding: to three digits 999,999 is 1,000K, which has to
    // become 1M.
    QTest::newRow("rounding up moves to the next unit") << 999999.0 << "KES 1M";
    QTest::newRow("billions") << 1.0e9 << "KES 1B";
    QTest::newRow("trillions") << 1.5e12 << "KES 1.5T";
    // A double can't hold 24 nines; the nearest one lies just below 1e24. Its unrounded power of
    // ten is 23, so the rounding has to carry into the exponent to give 1E24 and not 10E23.
    QTest::newRow("24 nines") << 999999999999999999999999.0 << "KES 1E24";
    QTest::newRow("negative below the threshold") << -99999.0 << "KES -99,999";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "KES NaN";
}

// The call without a currency pins KES as the default. The second shows that another currency
// changes the prefix and nothing else, in the NaN row too.
void TestFmt::moneyCompact() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::moneyCompact(amount), expected);
    QCOMPARE(Fmt::moneyCompact(amount, "USD"), QString(expected).replace("KES", "USD"));
}

// Plain numbers are shortened from 10,000 up, a tenth of the threshold for money, and below it
// they are rounded to whole numbers, without decimals.
void TestFmt::compact_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("below the threshold") << 9999.0 << "9,999";
    QTest::newRow("below the threshold, rounded") << 12.6 << "13";
    QTest::newRow("half a unit below the threshold") << 2.5 << "3";
    QTest::newRow("at the threshold") << 10000.0 << "10K";
    QTest::newRow("one decimal") << 12345.0 << "12.3K";
    QTest::newRow("rounds into the hundreds") << 99950.0 << "100K";
    QTest::newRow("a million") << 1000000.0 << "1M";
    QTest::newRow("a million and a half") << 1500000.0 << "1.5M";
    QTest::newRow("negative") << -20000.0 << "-20K";
    QTest::newRow("negative below the threshold") << -9999.4 << "-9,999";
    // T is the last letter used, so the number before it may grow to four digits, still with three
    // significant ones: 1234T becomes 1230T.
    QTest::newRow("past the trillions") << 1.234e15 << "1230T";
    QTest::newRow("four digits of trillions") << 9.99e15 << "9990T";
    // To three digits 9.995 becomes 10.0, which would make 10000T. Five digits are too many before
    // the T, so the power of ten takes over.
    QTest::newRow("rounds up past four digits") << 9.995e15 << "1E16";
    QTest::newRow("with its power of ten") << 1.5e16 << "1.5E16";
    QTest::newRow("three significant digits") << -1.2345e17 << "-1.23E17";
    QTest::newRow("24 nines") << 999999999999999999999999.0 << "1E24";
    // About 1.797E308. Rounded up to 1.8E308 it is beyond what a double can hold, so turning the
    // rounded value back into a double would give infinity.
    QTest::newRow("the largest double") << std::numeric_limits<double>::max() << "1.8E308";
}

void TestFmt::compact() {
    QFETCH(double, number);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::compact(number), expected);
}

// Halves go away from zero on both sides; rounding half to even would give 2, -2 and 0 for the
// three halves below.
void TestFmt::count_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped") << 1234567.0 << "1,234,567";
    QTest::newRow("small") << 7.0 << "7";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("2.5 gives 3, never half to even") << 2.5 << "3";
    QTest::newRow("-2.5 gives -3") << -2.5 << "-3";
    QTest::newRow("0.5 gives 1") << 0.5 << "1";
    QTest::newRow("a small negative gives 0, not -0") << -0.4 << "0";
    QTest::newRow("negative grouped") << -1234.0 << "-1,234";
}

void TestFmt::count() {
    QFETCH(double, number);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::count(number), expected);
}

// The initials are the first letters of the first and the last word, in capitals; words between
// them don't count. One word gives one letter, and a name without words gives a question mark.
void TestFmt::initials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first and last of three") << "jane wanjiku doe"
                                             << "JD";
    QTest::newRow("one name") << "amina"
                              << "A";
    QTest::newRow("blanks only") << "   "
                                 << "?";
    QTest::newRow("empty") << ""
                           << "?";
    QTest::newRow("tabs between words") << "jane\twanjiku"
                                        << "JW";
    // Blanks at the ends or in a row must not count as empty words, or the first and last word
    // would have no letter.
    QTest::newRow("runs of blanks around") << "  mary   anne  "
                                           << "MA";
    // Splitting at the ASCII space alone would see one word here and give J.
    QTest::newRow("a no-break space between words") << QString::fromUtf8("jane\u00a0wanjiku") << "JW";
    QTest::newRow("an ideographic space and an em space")
        << QString::fromUtf8("mary\u3000anne\u2003njeri") << "MN";
    // The capital has to come from Unicode case rules; an ASCII conversion would leave the é
    // small.
    QTest::newRow("accented letter") << QString::fromUtf8("élodie kamau") << QString::fromUtf8("ÉK");
}

void TestFmt::initials() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::initials(name), expected);
}

void TestFmt::dates_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("shortDate");
    QTest::newRow("afternoon") << at(2024, 3, 5, 14, 7) << "5 Mar 2024"
                               << "5 Mar 2024, 14:07"
                               << "5 Mar";
    QTest::newRow("morning, leading zeros on the clock") << at(2024, 12, 25, 9, 5) << "25 Dec 2024"
                                                         << "25 Dec 2024, 09:05"
                                                         << "25 Dec";
    // Midnight is a time like any other: 00:00 is printed, not left out as if no time were given.
    QTest::newRow("midnight") << at(2023, 1, 1) << "1 Jan 2023"
                              << "1 Jan 2023, 00:00"
                              << "1 Jan";
}

// The QDate and QDateTime overloads are held to the same column, so the two can't drift apart.
void TestFmt::dates() {
    QFETCH(QDateTime, when);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QFETCH(QString, shortDate);
    QCOMPARE(Fmt::date(when.date()), date);
    QCOMPARE(Fmt::date(when), date);
    QCOMPARE(Fmt::dateTime(when), dateTime);
    QCOMPARE(Fmt::shortDate(when.date()), shortDate);
    QCOMPARE(Fmt::shortDate(when), shortDate);
}

// Days back decide first: 0 is Today, 1 is Yesterday, 2 to 6 give the weekday's name. Any other
// day gets a short weekday with the date if it is in the clock's year, or the date with its year
// if not.
void TestFmt::relativeDay_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    const QDateTime sunday = at(2025, 6, 15, 10, 0);
    QTest::newRow("earlier today") << sunday << at(2025, 6, 15, 8, 0) << "Today";
    QTest::newRow("later today") << sunday << at(2025, 6, 15, 23, 59) << "Today";
    QTest::newRow("yesterday, late") << sunday << at(2025, 6, 14, 23, 59) << "Yesterday";
    QTest::newRow("two days ago") << sunday << at(2025, 6, 13, 12, 0) << "Friday";
    QTest::newRow("six days ago") << sunday << at(2025, 6, 9) << "Monday";
    // Seven days back is a Sunday again, as is the clock's own day, so the bare name would be
    // ambiguous; the names stop at six.
    QTest::newRow("a week ago") << sunday << at(2025, 6, 8) << "Sun, 8 Jun";
    QTest::newRow("eight days ago") << sunday << at(2025, 6, 7) << "Sat, 7 Jun";
    QTest::newRow("an earlier year") << sunday << at(2024, 12, 20) << "20 Dec 2024";
    // Four days back, so the weekday rule wins although the year differs. The next row is seven
    // days back, and there the year counts.
    QTest::newRow("weekday across the turn of the year")
        << at(2025, 1, 2, 9, 0) << at(2024, 12, 29) << "Sunday";
    QTest::newRow("earlier year, a week or more back")
        << at(2025, 1, 2, 9, 0) << at(2024, 12, 26) << "26 Dec 2024";
    QTest::newRow("tomorrow is no weekday") << sunday << at(2025, 6, 16) << "Mon, 16 Jun";
    QTest::newRow("future within the year") << sunday << at(2025, 6, 20) << "Fri, 20 Jun";
    QTest::newRow("future in another year") << sunday << at(2026, 1, 5) << "5 Jan 2026";
}

// Passing the date alone must give the same label, so the time of day in the moment can't matter.
void TestFmt::relativeDay() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    const SettableClock clock(now);
    QCOMPARE(Fmt::relativeDay(when, clock), expected);
    QCOMPARE(Fmt::relativeDay(when.date(), clock), expected);
}

// The days are counted from 15 June 2025, the day of the clock in untilDay.
void TestFmt::untilDay_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("today") << QDate(2025, 6, 15) << "Today";
    QTest::newRow("tomorrow") << QDate(2025, 6, 16) << "Tomorrow";
    QTest::newRow("the day after") << QDate(2025, 6, 17) << "In 2 days";
    QTest::newRow("a month on") << QDate(2025, 7, 15) << "In 30 days";
    QTest::newRow("yesterday, no singular") << QDate(2025, 6, 14) << "1 days ago";
    QTest::newRow("three days ago") << QDate(2025, 6, 12) << "3 days ago";
    QTest::newRow("across the year") << QDate(2026, 1, 1) << "In 200 days";
}

void TestFmt::untilDay() {
    QFETCH(QDate, day);
    QFETCH(QString, expected);
    // Late in the evening on purpose: 00:05 on the next day is only 35 minutes away and must still
    // read Tomorrow, and 00:05 today is over 23 hours past and must still read Today.
    const SettableClock clock(at(2025, 6, 15, 23, 30));
    QCOMPARE(Fmt::untilDay(day, clock), expected);
    QCOMPARE(Fmt::untilDay(QDateTime(day, QTime(0, 5)), clock), expected);
}

// The two secsTo checks come first to prove that the zone has taken effect; in a zone without
// these changes the labels below could pass without meeting a short or a long day.
void TestFmt::dayLabelsCountCalendarDaysAcrossDaylightSaving() {
    // In this zone 10 March 2024 has 23 hours and 3 November 2024 has 25.
    QCOMPARE(at(2024, 3, 10).secsTo(at(2024, 3, 11)), 23 * 3600);
    QCOMPARE(at(2024, 11, 3).secsTo(at(2024, 11, 4)), 25 * 3600);

    // Half past midnight after the 23-hour day. 23:00 on the 10th is only 90 minutes back, yet
    // Yesterday. Noon on the 9th is 35.5 real hours back, which divided by 24 gives one day, but
    // two dates have passed: Saturday.
    const SettableClock afterSpringForward(at(2024, 3, 11, 0, 30));
    QCOMPARE(Fmt::relativeDay(at(2024, 3, 10, 23, 0), afterSpringForward), "Yesterday");
    QCOMPARE(Fmt::relativeDay(at(2024, 3, 11, 0, 10), afterSpringForward), "Today");
    QCOMPARE(Fmt::relativeDay(at(2024, 3, 9, 12, 0), afterSpringForward), "Saturday");
    QCOMPARE(Fmt::untilDay(QDate(2024, 3, 12), SettableClock(at(2024, 3, 10, 23, 30))), "In 2 days");
    // From midnight to midnight this day has 23 hours, so whole days taken from seconds would come
    // to 0 and read Today.
    QCOMPARE(Fmt::untilDay(QDate(2024, 3, 11), SettableClock(at(2024, 3, 10, 0, 30))), "Tomorrow");

    // The opposite case: midnight on the 3rd is 48.5 real hours back (25 + 23.5), two full days by
    // division, but only one date.
    const SettableClock afterFallBack(at(2024, 11, 4, 23, 30));
    QCOMPARE(Fmt::relativeDay(at(2024, 11, 3, 0, 0), afterFallBack), "Yesterday");
    QCOMPARE(Fmt::untilDay(QDate(2024, 11, 3), afterFallBack), "1 days ago");
}

// The rows sit on both sides of each change: noon and 17:00 already belong to the later greeting.
// There is no greeting for the night, so midnight is morning.
void TestFmt::greeting_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("midnight") << QTime(0, 0) << "Good morning";
    QTest::newRow("11:59") << QTime(11, 59) << "Good morning";
    QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon";
    QTest::newRow("16:59") << QTime(16, 59) << "Good afternoon";
    QTest::newRow("17:00") << QTime(17, 0) << "Good evening";
    QTest::newRow("23:59") << QTime(23, 59) << "Good evening";
}

void TestFmt::greeting() {
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::greeting(SettableClock(QDateTime(QDate(2025, 6, 15), time))), expected);
}

// Only a number that comes to exactly 12 digits starting with 254, once blanks, hyphens, brackets
// and the plus are dropped, is regrouped. Anything else comes back as typed, and no value gives an
// empty text just as an empty one does.
void TestFmt::phone_data() {
    QTest::addColumn<std::optional<QString>>("phone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << std::optional<QString>() << "";
    QTest::newRow("empty") << std::optional<QString>("") << "";
    QTest::newRow("country code digits") << std::optional<QString>("254712345678") << "+254 712 345 678";
    QTest::newRow("plus, blanks and hyphens")
        << std::optional<QString>("+254 712-345-678") << "+254 712 345 678";
    QTest::newRow("brackets") << std::optional<QString>("+254 (712) 345 678") << "+254 712 345 678";
    QTest::newRow("local number stays as typed") << std::optional<QString>("0712 345 678") << "0712 345 678";
    QTest::newRow("another country stays") << std::optional<QString>("255712345678") << "255712345678";
    QTest::newRow("13 digits stay") << std::optional<QString>("2547123456789") << "2547123456789";
    QTest::newRow("no digits") << std::optional<QString>("ask Jane") << "ask Jane";
}

void TestFmt::phone() {
    QFETCH(std::optional<QString>, phone);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::phone(phone), expected);
}

// The last digit picks the ending, unless the last two are 11, 12 or 13: 1003 ends in 03 and takes
// rd, 112 ends in 12 and takes th. Negative numbers go by their size, which matters because in C++
// -11 % 100 is -11.
void TestFmt::ordinal_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    const QList<QPair<qint64, const char*>> rows{
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},       {4, "4th"},   {10, "10th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {14, "14th"},     {21, "21st"}, {22, "22nd"},   {23, "23rd"},
        {24, "24th"},   {30, "30th"},   {31, "31st"},     {0, "0th"},   {101, "101st"}, {111, "111th"},
        {112, "112th"}, {212, "212th"}, {1003, "1003rd"}, {-1, "-1st"}, {-11, "-11th"}};
    // The expected text is also the row's name, so it must stay unique for a failure to point at
    // one row. The number has to be a qint64 like its column; QtTest rejects a row value of
    // another type.
    for (const auto& [number, expected] : rows)
        QTest::newRow(expected) << number << QString::fromLatin1(expected);
}

void TestFmt::ordinal() {
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::ordinal(number), expected);
}

// Each locale would show in the texts: German swaps the point and the comma, Egyptian Arabic has
// its own digits, French groups thousands with a space, and the names of months and days differ.
void TestFmt::formatsIgnoreTheMachineLocale_data() {
    QTest::addColumn<QLocale>("machine");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Arabic, Egypt: other digits") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
}

// setDefault reaches QLocale objects made without arguments, not QLocale::system(), so it is the
// former kind of use inside the formats that this test catches.
void TestFmt::formatsIgnoreTheMachineLocale() {
    QFETCH(QLocale, machine);
    QLocale::setDefault(machine);
    // Chosen so that the two relativeDay calls below cover a full weekday name (two days back) and
    // the short weekday and month names (over a week back, same year).
    const SettableClock clock(at(2024, 3, 10, 10, 0));
    QCOMPARE(Fmt::money(1234567.5), "KES 1,234,567.50");
    QCOMPARE(Fmt::moneyCompact(-1234567), "KES -1.23M");
    QCOMPARE(Fmt::compact(12345), "12.3K");
    QCOMPARE(Fmt::count(1234567), "1,234,567");
    QCOMPARE(Fmt::date(QDate(2024, 3, 5)), "5 Mar 2024");
    QCOMPARE(Fmt::dateTime(at(2024, 3, 5, 14, 7)), "5 Mar 2024, 14:07");
    QCOMPARE(Fmt::relativeDay(QDate(2024, 3, 8), clock), "Friday");
    QCOMPARE(Fmt::relativeDay(QDate(2024, 2, 1), clock), "Thu, 1 Feb");
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFmt)
#include "TestFmt.moc"
