#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/ExchangeFile.h"
#include "data/util/JsonParse.h"
#include "support/DeepJson.h"

#include <QTest>

#include <string>

using namespace vorimo;
using vorimo::test::nestedLists;

namespace {

QByteArray fileDocument(const std::string& tenant, const std::string& version = "1") {
    return QByteArray::fromStdString(R"({"format": "lumeko-exchange", "version": )" + version +
                                     R"(, "tenant": )" + tenant + R"(, "records": {}})");
}

} // namespace

class TestExchangeFile final : public QObject {
    Q_OBJECT

private slots:
    // Nesting past the one parse's limit is a format error of the decoder's own, before anything
    // copies or writes the value (which recurses, and would overflow the stack).
    void refusesValuesNestedTooDeep_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("tenant") << fileDocument(nestedLists(100000));
        QTest::newRow("version") << fileDocument(R"("fixture.chama")", nestedLists(100000));
        QTest::newRow("a record's value")
            << QByteArray(R"({"format": "lumeko-exchange", "version": 1, "records": {"members": [)"
                          R"({"memberNumber": "M001", "firstName": )") +
                   QByteArray::fromStdString(nestedLists(100000)) + "}]}}";
        QTest::newRow("one level past the limit") << fileDocument(nestedLists(JsonParse::kMaxDepth));
        QTest::newRow("deep and never closed")
            << QByteArray(R"({"format": "lumeko-exchange", "tenant": )") + QByteArray(100000, '[');
        QTest::newRow("after a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + fileDocument(nestedLists(100000));
    }
    void refusesValuesNestedTooDeep() {
        QFETCH(QByteArray, bytes);
        try {
            ExchangeFile::decode(bytes);
            QFAIL("decoded");
        } catch (const ExchangeFormatError& e) {
            QCOMPARE(e.message(), ExchangeFile::kTooDeep);
        }
    }

    // Just inside the limit the file decodes, and a tenant that is no text is named by its text.
    void decodesUpToTheLimit() {
        const std::string tenant = nestedLists(JsonParse::kMaxDepth - 1);
        const Json decoded = ExchangeFile::decode(fileDocument(tenant));
        QVERIFY(decoded.is_object());
        try {
            ExchangeFile::checkTenant(decoded, QStringLiteral("fixture.chama"));
            QFAIL("accepted");
        } catch (const ApiException& e) {
            QCOMPARE(e.statusCode(), std::optional<int>(422));
            QCOMPARE(e.message(), QStringLiteral("This file is from \"%1\", not \"fixture.chama\".")
                                      .arg(QString::fromStdString(tenant)));
        }
    }

    // A file far beyond any group's is refused by its size, before it is read.
    void refusesFilesBeyondTheLargest_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unknown") << qint64(-1) << false;
        QTest::newRow("empty") << qint64(0) << false;
        QTest::newRow("the largest") << ExchangeFile::kLargestFile << false;
        QTest::newRow("a byte more") << ExchangeFile::kLargestFile + 1 << true;
        QTest::newRow("a 155 MB file") << qint64(155) * 1024 * 1024 << true;
    }
    void refusesFilesBeyondTheLargest() {
        QFETCH(qint64, size);
        QFETCH(bool, refused);
        try {
            ExchangeFile::checkSize(size);
            QVERIFY(!refused);
        } catch (const ExchangeFormatError& e) {
            QVERIFY(refused);
            QCOMPARE(e.message(), QString("That file is larger than 64 MB, more than any group's exchange "
                                          "file, so it was not read."));
        }
    }

    // The other messages keep their positions: the parse now reports where it stopped.
    void syntaxErrorsSayWhere_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing colon")
            << QByteArray("{\n \"format\": \"lumeko-exchange\",\n  \"version\" 1\n}")
            << "That file is not valid JSON (line 3, column 13).";
        QTest::newRow("empty") << QByteArray() << "That file is not valid JSON (line 1, column 1).";
        QTest::newRow("not UTF-8") << QByteArray("{\"chama\": \"ab\xC3(\"}")
                                   << "That file is not valid UTF-8 (byte 14).";
        QTest::newRow("array") << QByteArray("[1, 2]") << ExchangeFile::kNotExchangeFile;
        // The JSON library reads up to a NUL byte as if the text ended there, and throws no parse
        // error at all for a number past a double's range.
        QTest::newRow("a NUL after the document")
            << QByteArray("{\"format\": \"lumeko-exchange\", \"version\": 1, \"records\": {}}\n\0 and more",
                          69)
            << "That file is not valid JSON (line 2, column 1).";
        QTest::newRow("a number past a double")
            << QByteArray("{\"format\": \"lumeko-exchange\", \"version\": 1,\n \"amount\": 1e400}")
            << "That file is not valid JSON (line 2, column 12).";
    }
    void syntaxErrorsSayWhere() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            ExchangeFile::decode(bytes);
            QFAIL("decoded");
        } catch (const ExchangeFormatError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestExchangeFile)
#include "TestExchangeFile.moc"
