#include "data/util/JsonParse.h"
#include "support/DeepJson.h"
#include "support/SourceFile.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace vorimo;
using vorimo::test::nestedLists;

class TestJsonParse final : public QObject {
    Q_OBJECT

private slots:
    void parses_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("compact");
        QTest::newRow("object") << QByteArray(R"( {"b": 1, "a": [true, null, 2.5]} )")
                                << QByteArray(R"({"b":1,"a":[true,null,2.5]})");
        QTest::newRow("scalar") << QByteArray("300.0") << QByteArray("300.0");
        QTest::newRow("brackets inside texts do not nest")
            << QByteArray("{\"a\": \"" + QByteArray(100000, '[') + "\"}")
            << QByteArray("{\"a\":\"" + QByteArray(100000, '[') + "\"}");
        // Written without raw strings: moc misreads a backslash before a quote in one.
        QTest::newRow("escaped quote and backslash") << QByteArray("[\"\\\"[[\", \"\\\\\", \"[\\\\\\\"{\"]")
                                                     << QByteArray("[\"\\\"[[\",\"\\\\\",\"[\\\\\\\"{\"]");
        QTest::newRow("at the limit") << QByteArray::fromStdString(nestedLists(JsonParse::kMaxDepth))
                                      << QByteArray::fromStdString(nestedLists(JsonParse::kMaxDepth));
        QTest::newRow("objects at the limit") << QByteArray::fromStdString([] {
            std::string text;
            for (int i = 1; i < JsonParse::kMaxDepth; ++i)
                text += "{\"k\":";
            return text + "{}" + std::string(JsonParse::kMaxDepth - 1, '}');
        }()) << QByteArray();
    }
    void parses() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, compact);
        const Json value = JsonParse::parse(text);
        if (!compact.isEmpty())
            QCOMPARE(QByteArray::fromStdString(value.dump()), compact);
        QVERIFY(JsonParse::tryParse(text).has_value());
        QVERIFY(JsonParse::tryParse(QString::fromUtf8(text)).has_value());
    }

    void refuses_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("tooDeep");
        QTest::newRow("one level too deep")
            << QByteArray::fromStdString(nestedLists(JsonParse::kMaxDepth + 1)) << true;
        QTest::newRow("a hundred thousand lists") << QByteArray::fromStdString(nestedLists(100000)) << true;
        QTest::newRow("a hundred thousand objects") << QByteArray::fromStdString([] {
            std::string text;
            for (int i = 0; i < 100000; ++i)
                text += "{\"k\":";
            return text + "1" + std::string(100000, '}');
        }()) << true;
        QTest::newRow("deep and never closed") << QByteArray(100000, '[') << true;
        QTest::newRow("syntax error") << QByteArray(R"({"a": )") << false;
        QTest::newRow("trailing text") << QByteArray("{} x") << false;
        QTest::newRow("not UTF-8") << QByteArray("[\"\xff\"]") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void refuses() {
        QFETCH(QByteArray, text);
        QFETCH(bool, tooDeep);
        try {
            JsonParse::parse(text);
            QFAIL("parsed");
        } catch (const JsonParseError& e) {
            QCOMPARE(e.tooDeep(), tooDeep);
        }
        QVERIFY(!JsonParse::tryParse(text));
    }

    // Two things the JSON library lets through or throws as no parse error of its own: it takes a
    // NUL byte for the end of the text, and a number past a double's range escapes as out_of_range.
    // Both are parse errors here, and say where.
    void refusesWhatTheLibraryMisreads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("byte");
        QTest::newRow("a NUL after a document") << QByteArray("{}\0{\"more\": 1}", 14) << 3;
        QTest::newRow("a NUL inside a text") << QByteArray("[\"a\0b\"]", 7) << 4;
        QTest::newRow("a NUL alone") << QByteArray("\0", 1) << 1;
        QTest::newRow("an error before the NUL") << QByteArray("[1,,\0]", 6) << 4;
        QTest::newRow("a number past a double") << QByteArray(R"({"a": [1, 1e400]})") << 11;
        QTest::newRow("below the negative range") << QByteArray("-1.8e309") << 1;
        QTest::newRow("four hundred digits") << QByteArray("[" + QByteArray(400, '9') + "]") << 2;
    }
    void refusesWhatTheLibraryMisreads() {
        QFETCH(QByteArray, text);
        QFETCH(int, byte);
        try {
            JsonParse::parse(text);
            QFAIL("parsed");
        } catch (const JsonParseError& e) {
            QVERIFY(!e.tooDeep());
            QCOMPARE(e.byte(), std::size_t(byte));
        }
        QVERIFY(!JsonParse::tryParse(text));
        QVERIFY(!JsonParse::tryParse(QString::fromUtf8(text)));
    }

    // A number past a double's range is told apart from other errors, with the member it is the
    // value of (an element of a list by its list), so that a reader can say which value it was.
    void aNumberPastADoubleNamesItsMember_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("overflow");
        QTest::addColumn<QString>("member");
        QTest::newRow("in a list") << QByteArray(R"({"a": [1, 1e400]})") << true << "a";
        QTest::newRow("in a nested object")
            << QByteArray(R"({"loan": {"id": 7, "balance": 1e400}})") << true << "balance";
        QTest::newRow("after a closed object")
            << QByteArray(R"({"x": {"y": 1}, "z": -1e309})") << true << "z";
        QTest::newRow("in a list outside any object")
            << QByteArray(R"([{"amount": 1}, 1e400])") << true << "";
        QTest::newRow("alone") << QByteArray("-1.8e309") << true << "";
        QTest::newRow("a syntax error") << QByteArray(R"({"amount": 1e4x})") << false << "";
    }
    void aNumberPastADoubleNamesItsMember() {
        QFETCH(QByteArray, text);
        QFETCH(bool, overflow);
        QFETCH(QString, member);
        try {
            JsonParse::parse(text);
            QFAIL("parsed");
        } catch (const JsonParseError& e) {
            QCOMPARE(e.numberOverflow(), overflow);
            QCOMPARE(QString::fromStdString(e.member()), member);
        }
    }

    // The words common JSON writers put for figures JSON has no number for (NaN, Infinity,
    // -Infinity) read, on request, as a number past a double's range naming its member; only
    // where they stand as a value outside texts. parse() itself refuses them as syntax errors.
    void nonFiniteWordsReadAsNumbersPastTheRange_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("reading"); // 0: parses; 1: past the range; 2: a syntax error
        QTest::addColumn<QString>("member");
        QTest::newRow("NaN") << QByteArray(R"({"balance": NaN})") << 1 << "balance";
        QTest::newRow("Infinity in a list") << QByteArray(R"({"a": [1,Infinity]})") << 1 << "a";
        QTest::newRow("-Infinity alone") << QByteArray("-Infinity") << 1 << "";
        QTest::newRow("among blanks") << QByteArray("{\"x\":\n\tNaN\r\n}") << 1 << "x";
        QTest::newRow("after a closed object") << QByteArray(R"({"y": {"z": 1}, "w": NaN})") << 1 << "w";
        QTest::newRow("inside texts only") << QByteArray(R"({"notes": "NaN Infinity -Infinity"})") << 0 << "";
        QTest::newRow("a name") << QByteArray(R"({"NaN": 1})") << 0 << "";
        QTest::newRow("run on") << QByteArray(R"({"a": NaNa})") << 2 << "";
        QTest::newRow("other letters") << QByteArray(R"({"a": nan})") << 2 << "";
        QTest::newRow("a sign before NaN") << QByteArray(R"({"a": -NaN})") << 2 << "";
        QTest::newRow("a plus before Infinity") << QByteArray(R"({"a": +Infinity})") << 2 << "";
        QTest::newRow("two in a row") << QByteArray(R"({"a": NaN NaN})") << 1 << "a";
    }
    void nonFiniteWordsReadAsNumbersPastTheRange() {
        QFETCH(QByteArray, text);
        QFETCH(int, reading);
        QFETCH(QString, member);
        const std::string_view view(text.constData(), std::size_t(text.size()));
        if (reading == 0) {
            QCOMPARE(JsonParse::parseNonFiniteAsOverflow(view).dump(), JsonParse::parse(text).dump());
            return;
        }
        QVERIFY(!JsonParse::tryParse(text));
        try {
            JsonParse::parseNonFiniteAsOverflow(view);
            QFAIL("parsed");
        } catch (const JsonParseError& e) {
            QCOMPARE(e.numberOverflow(), reading == 1);
            QCOMPARE(QString::fromStdString(e.member()), member);
        }
    }

    // Every JSON text from outside (a file, a seed, a server's answer, a stored value) becomes a
    // value here and nowhere else: no other file of the program calls a parser of its own.
    void noOtherParseInTheProgram() {
        const QString root = vorimo::test::sourceFile(QStringLiteral("src"));
        QVERIFY(!root.isEmpty());
        const QRegularExpression parse(QStringLiteral(R"((\bjson|\bJson|ordered_json)::parse\b|)"
                                                      R"(QJsonDocument::fromJson|QCborValue::fromCbor)"));
        QStringList found;
        QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QLatin1String("/data/util/JsonParse.cpp")))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            if (text.contains(parse))
                found.append(path.mid(root.size() + 1));
        }
        QCOMPARE(found, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestJsonParse)
#include "TestJsonParse.moc"
