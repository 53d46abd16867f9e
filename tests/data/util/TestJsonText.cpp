/*
 * Holds the JSON writer to two standards. Documents without floating-point numbers are written in
 * several layouts and compared with the library's own dump, so that output is the reference. Where
 * the writer goes its own way, with doubles, the tests compare with literal texts instead. The
 * last test builds an extremely deep document to show that writing does not recurse.
 */
#include "data/util/JsonText.h"

#include <QTest>

#include <limits>

using namespace vorimo;

class TestJsonText final : public QObject {
    Q_OBJECT

private slots:
    // Without floating-point numbers the text is the library's, byte for byte, in every layout.
    void layoutIsTheLibrarys_data() {
        QTest::addColumn<QByteArray>("json");
        // 18446744073709551615 is 2^64 - 1, which neither a signed 64-bit integer nor a double can
        // hold exactly, so the writer has to keep unsigned numbers apart.
        QTest::newRow("scalars") << QByteArray(R"([null, true, false, 0, -7, 18446744073709551615, "x"])");
        QTest::newRow("empty containers") << QByteArray(R"({"a": {}, "b": [], "c": [[], {}]})");
        QTest::newRow("key order kept") << QByteArray(R"({"z": 1, "a": {"y": [1, {"b": 2, "a": 3}]}})");
        // Built by hand: moc misreads a backslash in a raw string literal.
        QTest::newRow("escapes") << QByteArray("{\"q\\\"uote\": \"back\\\\slash\\n\\t\\u0001\", "
                                               "\"\xC3\xA9\": \"Zo\xC3\xAB \xE2\x80\x93 ok\"}");
        QTest::newRow("empty top-level object") << QByteArray("{}");
        QTest::newRow("bare text") << QByteArray(R"("only")");
    }
    void layoutIsTheLibrarys() {
        QFETCH(QByteArray, json);
        const Json doc = Json::parse(json.toStdString());
        // For the library, -1 means a single line, 0 means line breaks without indentation, and a
        // positive number is the blanks per level.
        for (const int indent : {-1, 0, 1, 2})
            QCOMPARE(QByteArray::fromStdString(JsonText::write(doc, indent)),
                     QByteArray::fromStdString(doc.dump(indent, ' ', false, Json::error_handler_t::replace)));
    }

    void doublesTakeTheirTextForm() {
        // The library's dump is no reference here, because it writes 1e16 as 1e+16 and 2.5e-7 as
        // 2.5e-07.
        const Json doc = Json::parse(R"({"a": 100000.0, "b": [1e16, 0.5, 2.5e-7]})");
        QCOMPARE(JsonText::write(doc), std::string(R"({"a":100000.0,"b":[10000000000000000.0,0.5,2.5e-7]})"));
        QCOMPARE(
            JsonText::write(doc, 1),
            std::string("{\n \"a\": 100000.0,\n \"b\": [\n  10000000000000000.0,\n  0.5,\n  2.5e-7\n ]\n}"));
    }

    void nonFiniteIsNull() {
        Json doc =
            Json::array({std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()});
        QCOMPARE(JsonText::write(doc), std::string("[null,null]"));
    }

    void brokenUtf8IsReplaced() {
        // The byte 0xFF cannot occur in UTF-8, and the expected EF BF BD is the replacement
        // character U+FFFD.
        const Json doc = Json::object({{"k", std::string("a\xff")}});
        QCOMPARE(JsonText::write(doc), std::string("{\"k\":\"a\xEF\xBF\xBD\"}"));
    }

    void deepNestingNeedsNoStack() {
        constexpr int kDepth = 200000;
        Json doc = Json::array();
        for (int i = 0; i < kDepth; ++i) {
            Json outer = Json::array();
            // Moving keeps each step cheap; a copy would walk the whole chain built so far.
            outer.push_back(std::move(doc));
            doc = std::move(outer);
        }
        const std::string text = JsonText::write(doc);
        // The innermost array plus 200000 wrappers make 200001 bracket pairs, so 400002
        // characters.
        QCOMPARE(text.size(), std::size_t(2 * (kDepth + 1)));
        QVERIFY(text.starts_with("[[[") && text.ends_with("]]]"));
    }
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "TestJsonText.moc"
