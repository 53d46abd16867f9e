/*
 * Runs JsonRead over small JSON documents and checks the value each reader gives for well-formed,
 * oddly typed, null and missing members. Most tests put one value from a table under a fixed key,
 * then read it both through the form that takes a fallback and through the form that returns an
 * optional. The tables thus fix which conversions count as a value and which as none. The
 * remaining tests cover the key lookup, the text form of doubles, lists and nested objects, and
 * dates. No state is shared: each test builds its own document.
 */
#include "data/util/JsonRead.h"

#include <QTest>

#include <cmath>

using namespace vorimo;

namespace {
Json parse(const char* text) {
    return Json::parse(text);
}
} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data: it runs the table first,
// then the test once per row. QFETCH finds a column by name, so the names and types in addColumn
// must match those fetched.
class TestJsonRead final : public QObject {
    Q_OBJECT

private slots:
    // A lookup that finds no usable value gives 0.0 here, as the test passes no fallback to
    // number().
    void keyLookup_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("expected");
        QTest::newRow("exact key") << R"({"amount": 3})"
                                   << "amount" << 3.0;
        QTest::newRow("other case, text number") << R"({"Amount": "12.5"})"
                                                 << "amount" << 12.5;
        // An exact match ends the search even when its value is null, so the 5 under "Amount" is
        // not taken in its place.
        QTest::newRow("exact null wins over other case") << R"({"amount": null, "Amount": 5})"
                                                         << "amount" << 0.0;
        QTest::newRow("first case-insensitive match") << R"({"AMOUNT": 1, "Amount": 2})"
                                                      << "amount" << 1.0;
        QTest::newRow("missing") << R"({"total": 1})"
                                 << "amount" << 0.0;
        // The key reaches the reader as UTF-8, where Ä takes two bytes, so folding only the ASCII
        // letters would miss this match and the next one.
        QTest::newRow("non-ASCII capital in the object") << R"({"Ämount": 4})"
                                                         << "ämount" << 4.0;
        QTest::newRow("non-ASCII capital in the key") << R"({"ämount": 4})"
                                                      << "ÄMOUNT" << 4.0;
        // The first member differs from the key by its missing accent and not just by case (Ο
        // against ό), so it must be passed over and 2 read.
        QTest::newRow("Greek, after an ASCII near miss") << R"({"ΠΟΣΟ": 1, "Ποσό": 2})"
                                                         << "ποσό" << 2.0;
        // A document that is a list has no members, and reading one by key gives the fallback
        // instead of throwing.
        QTest::newRow("not an object") << R"([1, 2])"
                                       << "amount" << 0.0;
    }
    void keyLookup() {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QFETCH(double, expected);
        const Json obj = Json::parse(json.toStdString());
        QCOMPARE(JsonRead(obj).number(key.toStdString()), expected);
    }

    // An expected -1 means that no value was read: the test uses it as the fallback for both
    // forms. A row whose real value is -1 would therefore prove nothing.
    void integer_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("whole") << "7" << qint64(7);
        QTest::newRow("double truncated") << "3.9" << qint64(3);
        QTest::newRow("negative double truncated") << "-3.9" << qint64(-3);
        QTest::newRow("text") << R"("42")" << qint64(42);
        QTest::newRow("text with blanks and sign") << R"(" -42 ")" << qint64(-42);
        QTest::newRow("hex text") << R"("0x1F")" << qint64(31);
        // Text must be a whole number to count, while a JSON number with a fraction is truncated
        // toward zero: 3.9 gives 3, but "4.2" gives the fallback.
        QTest::newRow("text with point") << R"("4.2")" << qint64(-1);
        QTest::newRow("boolean") << "true" << qint64(-1);
        QTest::newRow("null") << "null" << qint64(-1);
        // C++ leaves the conversion of a double outside the target's range undefined, so such a
        // value has to count as none before any cast.
        QTest::newRow("double beyond int64") << "1e300" << qint64(-1);
        QTest::newRow("text beyond int64") << R"("99999999999999999999")" << qint64(-1);
        QTest::newRow("list") << "[1]" << qint64(-1);
    }
    void integer() {
        QFETCH(QString, value);
        QFETCH(qint64, expected);
        // The value is spliced in as raw JSON, so a row for text carries its own quotes: "42" in
        // quotes tests text, a bare 7 tests a number.
        const Json obj = Json::parse(("{\"id\": " + value + "}").toStdString());
        QCOMPARE(JsonRead(obj).integer("id", -1), expected);
        const auto orNull = JsonRead(obj).intOrNull("id");
        QCOMPARE(orNull.value_or(-1), expected);
    }

    // As with integers, -1.0 stands for no value. Text counts only if the whole of it, apart from
    // surrounding blanks, is a finite number.
    void number_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("double") << "12.25" << 12.25;
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("text with exponent") << R"(" 1.5e3 ")" << 1500.0;
        QTest::newRow("text leading point") << R"(".5")" << 0.5;
        QTest::newRow("text garbage") << R"("12abc")" << -1.0;
        QTest::newRow("NaN text is unparsable") << R"("NaN")" << -1.0;
        QTest::newRow("Infinity text is unparsable") << R"("-Infinity")" << -1.0;
        QTest::newRow("boolean") << "false" << -1.0;
        QTest::newRow("empty text") << R"("")" << -1.0;
    }
    void number() {
        QFETCH(QString, value);
        QFETCH(double, expected);
        const Json obj = Json::parse(("{\"n\": " + value + "}").toStdString());
        QCOMPARE(JsonRead(obj).number("n", -1.0), expected);
        QCOMPARE(JsonRead(obj).numberOrNull("n").value_or(-1.0), expected);
    }

    // JSON has no notation for infinity, so the value is set directly in the tree instead of being
    // parsed.
    void nonFiniteDoubleIsUnparsable() {
        Json obj = Json::object();
        obj["n"] = std::numeric_limits<double>::infinity();
        QCOMPARE(JsonRead(obj).number("n", 7.0), 7.0);
        QVERIFY(!JsonRead(obj).numberOrNull("n").has_value());
    }

    // In the rows for booleans and text the fallback is the opposite of the expected result, so
    // returning the fallback by mistake fails the row.
    void flag_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("false") << "false" << true << false;
        QTest::newRow("text TRUE") << R"("TRUE")" << false << true;
        QTest::newRow("text yes is false, not fallback") << R"("yes")" << true << false;
        QTest::newRow("text with blank is false") << R"(" true")" << true << false;
        // Numbers are not read as flags. The fallbacks in this row and the next are the opposite
        // of what treating 1 as true and 0 as false would give.
        QTest::newRow("number 1 gives fallback") << "1" << false << false;
        QTest::newRow("number 0 gives fallback") << "0" << true << true;
        QTest::newRow("null gives fallback") << "null" << true << true;
    }
    void flag() {
        QFETCH(QString, value);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        const Json obj = Json::parse(("{\"isActive\": " + value + "}").toStdString());
        QCOMPARE(JsonRead(obj).flag("isActive", fallback), expected);
    }

    void text_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("strOrNull"); // "<none>" for none
        QTest::newRow("text") << R"("Kisumu")"
                              << "Kisumu"
                              << "Kisumu";
        // Empty text is a value for str(), which returns it instead of the fallback "fb", but
        // counts as none for strOrNull().
        QTest::newRow("empty text") << R"("")"
                                    << ""
                                    << "<none>";
        QTest::newRow("one blank stays") << R"(" ")"
                                         << " "
                                         << " ";
        QTest::newRow("whole number") << "12"
                                      << "12"
                                      << "12";
        // A double keeps its ".0", so 12.0 and 12 give different texts.
        QTest::newRow("whole-valued double") << "12.0"
                                             << "12.0"
                                             << "12.0";
        QTest::newRow("fraction") << "12.5"
                                  << "12.5"
                                  << "12.5";
        QTest::newRow("boolean") << "true"
                                 << "true"
                                 << "true";
        QTest::newRow("null") << "null"
                              << "fb"
                              << "<none>";
        QTest::newRow("list") << "[1,2]"
                              << "[1,2]"
                              << "[1,2]";
    }
    void text() {
        QFETCH(QString, value);
        QFETCH(QString, str);
        QFETCH(QString, strOrNull);
        const Json obj = Json::parse(("{\"venue\": " + value + "}").toStdString());
        QCOMPARE(JsonRead(obj).str("venue", "fb"), str);
        QCOMPARE(JsonRead(obj).strOrNull("venue").value_or("<none>"), strOrNull);
    }

    // The text form of a double: shortest round trip, ".0" on whole values, and fixed notation
    // from 1e-6 up to 1e21, exponent notation beyond.
    void numberTextForms_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("whole") << 12.0 << "12.0";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("member number 100000") << 100000.0 << "100000.0";
        QTest::newRow("a million") << 1e6 << "1000000.0";
        QTest::newRow("phone-like 254711000001") << 254711000001.0 << "254711000001.0";
        QTest::newRow("1e16") << 1e16 << "10000000000000000.0";
        // The largest power of ten still in fixed notation; the next row, ten times as large,
        // switches to an exponent.
        QTest::newRow("1e20") << 1e20 << "100000000000000000000.0";
        QTest::newRow("1e21 takes an exponent") << 1e21 << "1e+21";
        QTest::newRow("1.5e300") << 1.5e300 << "1.5e+300";
        QTest::newRow("large fraction") << 123456789.125 << "123456789.125";
        QTest::newRow("0.1") << 0.1 << "0.1";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("0.0001") << 0.0001 << "0.0001";
        QTest::newRow("0.000001") << 0.000001 << "0.000001";
        QTest::newRow("2.5e-7 takes an exponent") << 2.5e-7 << "2.5e-7";
        QTest::newRow("1e-7") << 1e-7 << "1e-7";
        QTest::newRow("smallest denormal") << 5e-324 << "5e-324";
        QTest::newRow("negative whole") << -2500.0 << "-2500.0";
        QTest::newRow("negative fraction") << -0.75 << "-0.75";
        QTest::newRow("negative small") << -0.00002 << "-0.00002";
        QTest::newRow("negative large") << -3e21 << "-3e+21";
    }
    void numberTextForms() {
        QFETCH(double, value);
        QFETCH(QString, text);
        Json obj = Json::object();
        obj["n"] = value;
        // The same value also goes into a list, as strings() must give elements the same text form
        // that str() gives a member.
        obj["list"] = Json::array({value});
        const JsonRead read(obj);
        QCOMPARE(read.str("n"), text);
        QCOMPARE(read.strOrNull("n").value_or("<none>"), text);
        QCOMPARE(read.strings("list"), QStringList{text});
        // The form reads back to the very same value.
        const std::optional<double> back = JsonRead::parseNumber(text);
        QVERIFY(back);
        // -0.0 == 0.0 holds, so the comparison below would not notice a lost sign.
        QCOMPARE(std::signbit(*back), std::signbit(value));
        // QCOMPARE treats doubles as equal when they are merely close, which would hide a wrong
        // last digit; a round trip needs exact equality.
        QVERIFY(*back == value);
    }

    void containers() {
        const Json obj = parse(R"({"roles": ["admin", null, 3],
                                   "items": [{"a": 1}, "x", null, {"a": 2}, [3]],
                                   "nested": {"k": "v"}, "notObj": 5})");
        const JsonRead r(obj);
        // A null element becomes the text "null" and keeps its place, unlike a null member, for
        // which str() gives the fallback.
        QCOMPARE(r.strings("roles"), (QStringList{"admin", "null", "3"}));
        QVERIFY(r.strings("missing").isEmpty());
        // The function is called for the objects only: "x", null and [3] are skipped, so five
        // elements give two results.
        const auto items = r.list("items", [](const Json& j) { return JsonRead(j).integer("a"); });
        QCOMPARE(items, (QList<qint64>{1, 2}));
        QVERIFY(r.list("notObj", [](const Json&) { return 0; }).isEmpty());

        // Changing the object taken from the reader must leave the source document as it was.
        Json copy = r.obj("nested");
        copy["k"] = "changed";
        QCOMPARE(QString::fromStdString(obj["nested"]["k"].get<std::string>()), QString("v"));
        // A missing member gives an empty object, not null, whereas objOrNull() gives no value for
        // a member that isn't an object.
        Json fresh = r.obj("missing");
        QVERIFY(fresh.is_object() && fresh.empty());
        fresh["x"] = 1; // the caller may fill it
        QVERIFY(!r.objOrNull("notObj").has_value());
        QVERIFY(r.objOrNull("nested").has_value());
    }

    void dates_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDateTime>("expected");
        // A default-constructed QDateTime is invalid, which the test takes to mean that no date
        // may be read.
        const QDateTime none;
        QTest::newRow("date") << R"("2024-03-05")" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("date time drops seconds")
            << R"("2024-03-05T14:07:59")" << QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        QTest::newRow("blank separator, fraction")
            << R"("2024-03-05 14:07:59.123")" << QDateTime(QDate(2024, 3, 5), QTime(14, 7));
        QTest::newRow("compact date") << R"("20240305")" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        // The clock reading is kept as it stands and labelled local time: 21:30 UTC becomes 21:30
        // local, with no shift to the machine's zone.
        QTest::newRow("UTC taken as local reading")
            << R"("2024-03-05T21:30:00Z")" << QDateTime(QDate(2024, 3, 5), QTime(21, 30));
        QTest::newRow("offset converted to UTC")
            << R"("2024-03-05T23:30:00+03:00")" << QDateTime(QDate(2024, 3, 5), QTime(20, 30));
        // An offset is subtracted first, then the UTC reading is labelled local: 01:00 on the 6th
        // less three hours is 22:00 on the 5th.
        QTest::newRow("offset across midnight")
            << R"("2024-03-06T01:00+03:00")" << QDateTime(QDate(2024, 3, 5), QTime(22, 0));
        QTest::newRow("day first with slashes") << R"("05/03/2024")" << none;
        QTest::newRow("impossible date") << R"("2024-02-30")" << none;
        QTest::newRow("other number") << "12" << none;
        QTest::newRow("null") << "null" << none;
    }
    void dates() {
        QFETCH(QString, value);
        QFETCH(QDateTime, expected);
        const Json obj = Json::parse(("{\"date\": " + value + "}").toStdString());
        const auto d = JsonRead(obj).dateOrNull("date");
        if (!expected.isValid()) {
            QVERIFY(!d.has_value());
            return;
        }
        QVERIFY(d.has_value());
        QCOMPARE(*d, expected);
        // QDateTime equality compares moments, so a UTC result would pass the check above on a
        // machine whose zone is UTC; the time spec is checked separately.
        QCOMPARE(d->timeSpec(), Qt::LocalTime);
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The include after it brings
// in the moc output, needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestJsonRead)
#include "TestJsonRead.moc"
