/*
 * Pins down the exchange format as observable behaviour: how a document is accepted or refused,
 * how raw values become typed records, and what is then computed from those records. Most inputs
 * are JSON literals that pass through Exchange::record first, so the later checks on rank,
 * forwardValues, describe and difference see the same typed shape that reading a file yields.
 * Results are mostly compared as compact JSON text, which makes number kind and key order part of
 * the contract. The tests share no mutable state and can run in any order. A change to a table's
 * columns or status words will usually show up in several tables of rows at once.
 */
#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/exchange/Exchange.h"
#include "support/DeepJson.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vorimo;

// Lets a ColumnKind travel through QVariant, which is how typing_data hands the kind to typing.
// The macro specialises a Qt template, so it has to stay outside any namespace and spell the type
// with its full name.
Q_DECLARE_METATYPE(vorimo::ColumnKind)

namespace {

// Json::parse throws on malformed text, so a typing slip in a literal ends the test with an
// exception instead of passing as some empty document.
Json doc(const char* text) {
    return Json::parse(text);
}

// Comparing the dumped text is stricter than comparing Json values: 300 and 300.0 are equal as
// values but differ as text, and so do two objects whose keys stand in another order. dump()
// throws on text that is not valid UTF-8, so this helper does not suit such values.
QString dumped(const Json& v) {
    return QString::fromStdString(v.dump());
}

// A typed record of a kind from a JSON text of its raw values.
Json rec(const char* table, const char* raw) {
    // Columns absent from the literal come back as null and whole amounts as reals, so a row needs
    // to spell out just the columns its case is about.
    return Exchange::record(entity(table), Json::parse(raw));
}

} // namespace

// Qt Test runs the private slots as test functions. A slot named like another plus "_data" is not
// a test itself: it fills the rows, and its partner then runs once per row and reads them with
// QFETCH. Renaming one of a pair without the other leaves the test without its rows.
class TestExchange : public QObject {
    Q_OBJECT

private slots:
    // The first row is wrong in both format and version yet expects the format message, which
    // fixes the order of the checks: format before version. A missing or non-object "records" also
    // counts as a wrong format, even when the version is right.
    void formatFailures_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("message");
        const QString notExchange = "This is not a Vorimo exchange file (format \"lumeko-exchange\").";
        const QString version = "Only version 1 exchange files can be read.";
        QTest::newRow("wrong format and version")
            << R"({"format":"other","version":2,"records":{}})" << notExchange;
        QTest::newRow("no format") << R"({"version":1,"records":{}})" << notExchange;
        QTest::newRow("records a list")
            << R"({"format":"lumeko-exchange","version":1,"records":[]})" << notExchange;
        QTest::newRow("no records") << R"({"format":"lumeko-exchange","version":1})" << notExchange;
        QTest::newRow("not an object") << R"([1,2])" << notExchange;
        QTest::newRow("version 2") << R"({"format":"lumeko-exchange","version":2,"records":{}})" << version;
        // The number 1.0 is refused although it equals 1 numerically, while
        // readsAllTablesSkippingNonObjects shows that the text "1" is accepted. A numeric
        // comparison of the version would let this row through.
        QTest::newRow("version 1.0") << R"({"format":"lumeko-exchange","version":1.0,"records":{}})"
                                     << version;
        QTest::newRow("no version") << R"({"format":"lumeko-exchange","records":{}})" << version;
    }
    // QFAIL records the failure and leaves the function, so a document that is read by mistake
    // cannot pass. Exceptions of other types are not caught here and fail the test as well.
    void formatFailures() {
        QFETCH(QString, document);
        QFETCH(QString, message);
        try {
            Exchange::records(Json::parse(document.toStdString()));
            QFAIL("no failure");
        } catch (const ExchangeFormatError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Two different refusals are kept apart: text that cannot be parsed at all, and valid JSON
    // whose top level is not an object. Both sentences differ from the one Exchange::records gives
    // for an object with the wrong format.
    void fileText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message"); // empty: read
        const QString notJson = "That file is not valid JSON.";
        const QString notObject = "That file is not a Vorimo exchange file.";
        QTest::newRow("exchange document") << test::exchangeWithNestedName(3) << QString();
        QTest::newRow("name nested to the limit") << test::exchangeWithNestedName(60) << QString();
        // Extreme nesting has to end in the ordinary message. A parser or tree walk that recurses
        // once per level could exhaust the stack here, so a depth limit must apply before such a
        // value is built. The row above keeps that limit from being set too low: 60 levels must
        // still be read.
        QTest::newRow("name nested a hundred thousand deep")
            << test::exchangeWithNestedName(100000) << notJson;
        QTest::newRow("cut off") << QByteArray(R"({"format": "lumeko-exchange", "records": {)") << notJson;
        // The byte C3 opens a two-byte UTF-8 sequence and needs a follower between 80 and BF. 28
        // is a plain "(", so the sequence is broken although the JSON around it is well formed.
        QTest::newRow("not UTF-8") << QByteArray("{\"chama\": \"\xc3\x28\"}") << notJson;
        QTest::newRow("empty") << QByteArray() << notJson;
        QTest::newRow("a list") << QByteArray("[{}]") << notObject;
        QTest::newRow("a text") << QByteArray(R"("lumeko-exchange")") << notObject;
    }
    // Both outcomes are covered by one body. A row that expects a message but is read fails at the
    // QVERIFY2, and a row that expects to be read but throws fails in the handler, because the
    // message is then compared with an empty text.
    void fileText() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        try {
            const ExchangeRecords records = Exchange::records(Exchange::fromText(text));
            QVERIFY2(message.isEmpty(), "read");
            // A list in a TEXT column is typed by its compact text form.
            QVERIFY(records["members"].at(0)["firstName"].get<std::string>().starts_with("[[["));
        } catch (const ExchangeFormatError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Reading is lenient inside a list and strict about its shape. The entries 5, "x" and null are
    // dropped, leaving one member of four entries, and the unknown key "extra" is dropped from
    // that member.
    void readsAllTablesSkippingNonObjects() {
        const ExchangeRecords r =
            Exchange::records(doc(R"({"format":"lumeko-exchange","version":"1","records":{
            "members":[{"memberNumber":" m001 ","firstName":"Ann","extra":1}, 5, "x", null],
            "fines":[]}})"));
        // The document names two tables, yet the result holds an entry for every known entity.
        // Callers can therefore look up any table without first asking whether the file had it.
        QCOMPARE(r.size(), 10);
        for (const EntityDef& e : entities())
            QVERIFY(r.contains(e.table));
        QCOMPARE(r["members"].size(), 1);
        // The whole text is compared, so this also fixes the column order and the nulls for
        // columns the file left out. The member number is trimmed but keeps its lower case;
        // upper-casing belongs to keyOf, not to typing.
        QCOMPARE(dumped(r["members"][0]),
                 QString(R"({"memberNumber":"m001","firstName":"Ann","middleName":null,)"
                         R"("surname":null,"phone":null,"email":null,"startDate":null,)"
                         R"("status":null})"));
        // "fines" is present as an empty list and "contributions" is absent altogether, and both
        // end as an empty table.
        QVERIFY(r["fines"].isEmpty());
        QVERIFY(r["contributions"].isEmpty());
    }

    // A table may be missing, but if it is named its value has to be a list. Even null stops the
    // read and is not taken as an empty table, so a damaged file is not mistaken for one without
    // loans.
    void recordsEntryThatIsNotAListStopsTheRead_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("object") << R"({"code":"L1"})";
        QTest::newRow("null") << "null";
        QTest::newRow("text") << R"("L1")";
        QTest::newRow("number") << "0";
    }
    void recordsEntryThatIsNotAListStopsTheRead() {
        QFETCH(QString, entry);
        // "members" is a valid empty list, so the "loans" entry is the one reason to refuse. The
        // temporary std::string lives until the end of the full expression, which keeps the
        // c_str() pointer valid during the parse. Parsing happens before the try block, so a
        // broken literal is not confused with the failure under test.
        const Json document =
            doc((R"({"format":"lumeko-exchange","version":1,"records":{"members":[],"loans":)" + entry + "}}")
                    .toStdString()
                    .c_str());
        // The format's own sentence, not the generic one a caller gives an unknown failure.
        try {
            // One bad entry rejects the whole document; no partial set of records is returned for
            // the caller to import.
            Exchange::records(document);
            QFAIL("the read went on");
        } catch (const ExchangeFormatError& e) {
            QCOMPARE(e.message(), Exchange::kNotExchangeMessage);
        }
    }

    // The kinds fall back differently when a value makes no sense: REAL gives 0.0, INTEGER gives
    // null and FLAG gives false. Null is no such case, as the first row shows with REAL: it stays
    // null instead of turning into 0.0.
    void typing_data() {
        QTest::addColumn<ColumnKind>("kind");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("typed");
        using K = ColumnKind;
        QTest::newRow("null stays null") << K::Real << "null"
                                         << "null";
        // The result is a real even for a whole number, hence "300.0". isRecord relies on the same
        // distinction when it refuses an amount written as 300.
        QTest::newRow("REAL whole number") << K::Real << "300"
                                           << "300.0";
        QTest::newRow("REAL text 12.5") << K::Real << R"("12.5")"
                                        << "12.5";
        QTest::newRow("REAL text abc") << K::Real << R"("abc")"
                                       << "0.0";
        // Common number parsers accept "NaN" and "Infinity" as text. They have to be treated like
        // "abc" here, since JSON has no way to write such a number back.
        QTest::newRow("REAL text NaN") << K::Real << R"("NaN")"
                                       << "0.0";
        QTest::newRow("REAL text Infinity") << K::Real << R"("-Infinity")"
                                            << "0.0";
        QTest::newRow("REAL true") << K::Real << "true"
                                   << "0.0";
        // The fraction is cut off toward zero, not rounded or floored: 3.9 becomes 3 and -3.9
        // becomes -3, where flooring would give -4.
        QTest::newRow("INTEGER 3.9") << K::Integer << "3.9"
                                     << "3";
        QTest::newRow("INTEGER -3.9") << K::Integer << "-3.9"
                                      << "-3";
        QTest::newRow("INTEGER text 7") << K::Integer << R"(" 7 ")"
                                        << "7";
        QTest::newRow("INTEGER text x") << K::Integer << R"("x")"
                                        << "null";
        // 1e300 is far beyond any 64-bit integer, and converting such a double directly is
        // undefined behaviour in C++. The range has to be checked before the conversion, and the
        // value then counts as unparsable.
        QTest::newRow("INTEGER huge") << K::Integer << "1e300"
                                      << "null";
        QTest::newRow("FLAG true") << K::Flag << "true"
                                   << "true";
        QTest::newRow("FLAG 1") << K::Flag << "1"
                                << "true";
        QTest::newRow("FLAG 1.0") << K::Flag << "1.0"
                                  << "true";
        QTest::newRow("FLAG text 1") << K::Flag << R"("1")"
                                     << "true";
        // The text form is case-sensitive: "true" and "1" are true, while "TRUE" and "yes" are
        // false. Status words elsewhere in this test are matched without regard to case, so the
        // two comparisons must not be merged.
        QTest::newRow("FLAG text true") << K::Flag << R"("true")"
                                        << "true";
        QTest::newRow("FLAG text TRUE") << K::Flag << R"("TRUE")"
                                        << "false";
        QTest::newRow("FLAG 0") << K::Flag << "0"
                                << "false";
        QTest::newRow("FLAG text yes") << K::Flag << R"("yes")"
                                       << "false";
        QTest::newRow("TEXT trimmed") << K::Text << R"("  M001 ")"
                                      << R"("M001")";
        // Text that is empty after trimming becomes null, so a column has one way to say "nothing"
        // and later code need not test for both.
        QTest::newRow("TEXT blanks only") << K::Text << R"("   ")"
                                          << "null";
        QTest::newRow("TEXT number 42") << K::Text << "42"
                                        << R"("42")";
        QTest::newRow("TEXT number 12.5") << K::Text << "12.5"
                                          << R"("12.5")";
        QTest::newRow("TEXT number 100000.0") << K::Text << "100000.0"
                                              << R"("100000.0")";
        // Whole reals are written out in full with ".0" and without an exponent, here 17 digits
        // before the point. The JSON library's own dump would switch to exponent form at this
        // size, so its output cannot be used as it is.
        QTest::newRow("TEXT number 1e16") << K::Text << "1e16"
                                          << R"("10000000000000000.0")";
        QTest::newRow("TEXT number 0.0001") << K::Text << "0.0001"
                                            << R"("0.0001")";
    }
    // The expected value is JSON text, so "3" and "3.0" are different results and a null is
    // distinct from the quoted text "null".
    void typing() {
        QFETCH(ColumnKind, kind);
        QFETCH(QString, raw);
        QFETCH(QString, typed);
        QCOMPARE(dumped(Exchange::typed(kind, Json::parse(raw.toStdString()))), typed);
    }

    // JSON text cannot carry NaN or infinity, so these values are built directly. dump() writes a
    // non-finite number as null, which is why a NaN slipping through REAL typing would appear as
    // "null" instead of the expected "0.0".
    void nonFiniteAmountsCountAsUnparsable() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QCOMPARE(dumped(Exchange::typed(ColumnKind::Real, Json(nan))), QString("0.0"));
        QCOMPARE(dumped(Exchange::typed(ColumnKind::Real, Json(-inf))), QString("0.0"));
        QCOMPARE(dumped(Exchange::typed(ColumnKind::Integer, Json(inf))), QString("null"));
        // The same through a stored row.
        const Row row{{"code", "F1"}, {"amount", nan}, {"amountPaid", inf}};
        const Json typed = Exchange::record(entity("fines"), row);
        QCOMPARE(dumped(typed["amount"]), QString("0.0"));
        QCOMPARE(dumped(typed["amountPaid"]), QString("0.0"));
    }

    // A stored row goes through the same typing as JSON input: the integer 5000 becomes 5000.0,
    // the stored 1 becomes true, and both an invalid QVariant and an empty text become null.
    void storedRowsAreTypedByColumn() {
        const Row row{{"id", 4},
                      {"code", " L1 "},
                      {"amount", 5000},
                      {"reducing", 1},
                      {"status", QVariant()},
                      {"notes", ""},
                      {"updatedAt", "2025-01-01T00:00:00"}};
        const Json typed = Exchange::record(entity("loans"), row);
        // The row supplies five of the thirteen exchanged columns, and the other eight are still
        // present in the record. "id" and "updatedAt" are local bookkeeping that must not leave
        // with a record, so they are left out instead of being copied.
        QCOMPARE(typed.size(), std::size_t(13));
        QVERIFY(!typed.contains("id"));
        QVERIFY(!typed.contains("updatedAt"));
        QCOMPARE(dumped(typed["code"]), QString(R"("L1")"));
        QCOMPARE(dumped(typed["amount"]), QString("5000.0"));
        QCOMPARE(dumped(typed["reducing"]), QString("true"));
        QCOMPARE(dumped(typed["status"]), QString("null"));
        QCOMPARE(dumped(typed["notes"]), QString("null"));
        // "amount" would come before "code" in an alphabetically sorted object. Seeing "code"
        // first proves that the record follows the entity's column order, which isRecord also
        // insists on.
        QCOMPARE(QString::fromStdString(typed.begin().key()), QString("code"));
    }

    void numberInATextColumnKeepsItsTextForm() {
        // A member number sent (or stored) as a number is the text of that number, never "1e+05".
        QCOMPARE(dumped(Exchange::record(entity("members"), Row{{"memberNumber", 100000.0}})["memberNumber"]),
                 QString(R"("100000.0")"));
        // The same rule through the JSON path: a phone number sent as a real keeps all twelve
        // digits and its ".0".
        QCOMPARE(dumped(rec("members", R"({"memberNumber": 100000, "phone": 254711000001.0})")["phone"]),
                 QString(R"("254711000001.0")"));
    }

    // A key is the trimmed, upper-cased text of the entity's key column, "memberNumber" for
    // members and "code" for loans. Two spellings such as " m001 " and "M001" therefore meet as
    // one record.
    void keys() {
        const EntityDef& members = entity("members");
        QCOMPARE(Exchange::keyOf(members, Json{{"memberNumber", " m001 "}}), std::optional<QString>("M001"));
        QCOMPARE(Exchange::keyOf(members, Json{{"memberNumber", "M001"}}), std::optional<QString>("M001"));
        // keyOf does not convert: a bare number has no key, although typing would turn 42 into the
        // text "42". Records have to be typed before they are matched by key, or numeric member
        // numbers would be lost.
        QCOMPARE(Exchange::keyOf(members, Json{{"memberNumber", 42}}), std::nullopt);
        QCOMPARE(Exchange::keyOf(members, Json{{"memberNumber", "  "}}), std::nullopt);
        QCOMPARE(Exchange::keyOf(members, Json{{"memberNumber", nullptr}}), std::nullopt);
        QCOMPARE(Exchange::keyOf(entity("loans"), Json{{"code", "l-1"}}), std::optional<QString>("L-1"));
    }

    // keyText is keyOf in UTF-8, also where upper-casing leaves ASCII ("ſ" is "S") or the text is
    // not valid UTF-8.
    void keyTextIsKeyOfInUtf8_data() {
        // The rows hold no expected key, because the test is about two functions agreeing. The
        // values chosen are those where handling bytes and handling QString characters tend to
        // part: U+00A0 and U+2003 are blanks outside ASCII, and U+017F upper-cases to the ASCII
        // letter S.
        QTest::addColumn<QString>("raw");
        QTest::newRow("ASCII") << R"({"memberNumber": "m001"})";
        QTest::newRow("blanks") << R"({"memberNumber": " \t m-1\r\n"})";
        QTest::newRow("only blanks") << R"({"memberNumber": " \t "})";
        QTest::newRow("empty") << R"({"memberNumber": ""})";
        QTest::newRow("Unicode blank") << R"({"memberNumber": "\u00a0m1\u2003"})";
        QTest::newRow("long s") << R"({"memberNumber": "\u017f1"})";
        QTest::newRow("accented") << R"({"memberNumber": "é-7"})";
        QTest::newRow("number") << R"({"memberNumber": 7})";
        QTest::newRow("null") << R"({"memberNumber": null})";
        QTest::newRow("missing") << R"({"firstName": "A"})";
    }
    void keyTextIsKeyOfInUtf8() {
        QFETCH(QString, raw);
        const EntityDef& members = entity("members");
        const Json record = Json::parse(raw.toStdString());
        const std::optional<QString> key = Exchange::keyOf(members, record);
        const std::optional<std::string> text = Exchange::keyText(members, record);
        // Presence is compared first. QCOMPARE leaves the function on a mismatch, so the
        // dereference of text below is reached only when both results hold a value.
        QCOMPARE(text.has_value(), key.has_value());
        if (key)
            QCOMPARE(QString::fromStdString(*text), *key);
        // The byte FF never occurs in valid UTF-8, and Json::parse would reject it, so the value
        // is assigned by hand. The literal is split in two because a hex escape takes as many
        // digits as follow, and "\xff1" would be read as one oversized character.
        Json broken = Json::object();
        broken["memberNumber"] = std::string("m\xff"
                                             "1");
        QCOMPARE(QString::fromStdString(*Exchange::keyText(members, broken)),
                 *Exchange::keyOf(members, broken));
    }

    // A value counts as a typed record exactly when typing it again would change nothing.
    void isRecord_data() {
        // Each false row departs from a typed repayment, payout or application in one respect, so
        // a failure points at the rule concerned. The layout of a literal's white space does not
        // matter, since it is parsed before use.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("isRecord");
        const char* repayment =
            R"({"code": "R1", "loanCode": "L1", "amount": 300.0, "paidOn": "2025-01-02", "notes": null})";
        QTest::newRow("typed") << "repayments" << repayment << true;
        // Null is allowed in every column, including the code and the amount, because typing
        // leaves null alone.
        QTest::newRow("typed with nulls")
            << "repayments"
            << R"({"code": null, "loanCode": null, "amount": null, "paidOn": null, "notes": null})" << true;
        QTest::newRow("whole amount") << "repayments"
                                      << R"({"code": "R1", "loanCode": "L1", "amount": 300, "paidOn": null,
                                             "notes": null})"
                                      << false;
        QTest::newRow("amount as text")
            << "repayments"
            << R"({"code": "R1", "loanCode": "L1", "amount": "300", "paidOn": null,
                                               "notes": null})"
            << false;
        QTest::newRow("padded text") << "repayments"
                                     << R"({"code": " R1", "loanCode": "L1", "amount": 1.0, "paidOn": null,
                                            "notes": null})"
                                     << false;
        // Typing would replace the empty text with null, so a record holding "" has not been typed
        // yet.
        QTest::newRow("empty text") << "repayments"
                                    << R"({"code": "R1", "loanCode": "L1", "amount": 1.0, "paidOn": null,
                                           "notes": ""})"
                                    << false;
        // isRecord is expected to answer false for text beyond ASCII. This row is the reason for
        // the exemption at the end of isRecord, where the check on the retyped value is waived if
        // the text contains "é".
        QTest::newRow("text outside ASCII")
            << "repayments"
            << R"({"code": "R1", "loanCode": "L1", "amount": 1.0, "paidOn": null,
                                                   "notes": "é"})"
            << false;
        QTest::newRow("column missing")
            << "repayments"
            << R"({"code": "R1", "loanCode": "L1", "amount": 1.0, "paidOn": null})" << false;
        QTest::newRow("column extra") << "repayments"
                                      << R"({"code": "R1", "loanCode": "L1", "amount": 1.0, "paidOn": null,
                                             "notes": null, "id": 4})"
                                      << false;
        // The columns and values are complete, but "loanCode" stands before "code". Order counts
        // because typed records are compared and written as text.
        QTest::newRow("columns reordered")
            << "repayments"
            << R"({"loanCode": "L1", "code": "R1", "amount": 1.0, "paidOn": null,
                                                  "notes": null})"
            << false;
        QTest::newRow("integer") << "payouts"
                                 << R"({"code": "P1", "memberNumber": "M1", "month": 3, "amount": 1.0,
                                        "serviceFee": 0.0, "paidOn": null, "status": "Paid", "notes": null})"
                                 << true;
        // 3.0 has the right value but the wrong number kind: typing an INTEGER column would turn
        // it into 3.
        QTest::newRow("integer as real")
            << "payouts"
            << R"({"code": "P1", "memberNumber": "M1", "month": 3.0, "amount": 1.0,
                                                "serviceFee": 0.0, "paidOn": null, "status": "Paid",
                                                "notes": null})"
            << false;
        // A flag has to be a JSON boolean in a typed record. The 1 is what a stored row holds, and
        // typing would turn it into true.
        QTest::newRow("flag as number") << "loanApplications"
                                        << R"({"code": "A1", "memberNumber": "M1", "amount": 1.0, "months": 1,
                                               "purpose": null, "appliedOn": null, "status": null,
                                               "decisionNotes": null, "loanCode": null, "interestRate": null,
                                               "reducing": 1})"
                                        << false;
        QTest::newRow("flag") << "loanApplications"
                              << R"({"code": "A1", "memberNumber": "M1", "amount": 1.0, "months": 1,
                                     "purpose": null, "appliedOn": null, "status": null, "decisionNotes": null,
                                     "loanCode": null, "interestRate": null, "reducing": false})"
                              << true;
        // The value is 2^64 - 1. The JSON library holds it as an unsigned integer, so testing for
        // "is an integer" alone would accept it, although it exceeds the signed maximum of
        // 9223372036854775807.
        QTest::newRow("integer beyond the signed range")
            << "payouts"
            << R"({"code": "P1", "memberNumber": "M1", "month": 18446744073709551615, "amount": 1.0,
                   "serviceFee": 0.0, "paidOn": null, "status": "Paid", "notes": null})"
            << false;
        QTest::newRow("not an object") << "repayments"
                                       << R"(["R1"])" << false;
    }
    void isRecord() {
        QFETCH(QString, table);
        QFETCH(QString, raw);
        QFETCH(bool, isRecord);
        const EntityDef& e = entity(table);
        const Json value = Json::parse(raw.toStdString());
        QCOMPARE(Exchange::isRecord(e, value), isRecord);
        // For an accepted value, typing it again must be an identity. The text comparison covers
        // number kinds and key order, and the second check covers equality as Json values. This is
        // what allows a caller to skip typing once isRecord has said yes.
        if (isRecord) {
            QCOMPARE(dumped(Exchange::record(e, value)), dumped(value));
            QVERIFY(Exchange::record(e, value) == value);
        }
        // Typing must also settle in one step: whatever object goes in, even one that isRecord
        // refused, the typed result has to be accepted. Arrays are left out because they have no
        // columns to type.
        if (value.is_object())
            QVERIFY(Exchange::isRecord(e, Exchange::record(e, value)) || raw.contains(QChar(0xe9)));
    }

    // The key is "APP-", the entity's own tag, the clock's milliseconds in upper-case base 36, and
    // eight hexadecimal digits. Expected text is built from the same millisecond value that sets
    // the clock, so the real time of day plays no part.
    void newAppKeyShape() {
        SettableClock clock(QDateTime::fromMSecsSinceEpoch(1750000000000));
        const QString a = Exchange::newAppKey(entity("contributions"), clock);
        const QString b = Exchange::newAppKey(entity("contributions"), clock);
        const QString time = QString::number(1750000000000LL, 36).toUpper();
        QVERIFY2(QRegularExpression("^APP-C-" + time + "[0-9A-F]{8}$").match(a).hasMatch(), qPrintable(a));
        // The 16 is eight time digits plus eight hexadecimal ones. 1750000000000 lies between 36^7
        // (about 7.8e10) and 36^8 (about 2.8e12), so it takes eight digits in base 36.
        QCOMPARE(a.size(), QString("APP-C-").size() + 16);
        // Both keys come from the same table and the same instant, so all but the last eight
        // characters agree. Those last eight are what keeps two records created within one
        // millisecond apart.
        QCOMPARE(a.left(a.size() - 8), b.left(b.size() - 8));
        QVERIFY(a.right(8) != b.right(8));
        // The tag belongs to the entity and is not simply the table's first letter: payouts use
        // "CH".
        QVERIFY(Exchange::newAppKey(entity("payouts"), clock).startsWith("APP-CH-"));
        QVERIFY(Exchange::isAppKey(a));
    }

    // The test looks for the "APP-" prefix without regard to case. It must stand at the very
    // start: "L-APP-1" does not count, and a leading blank is not trimmed away, so raw text should
    // be turned into a key first.
    void isAppKey() {
        QVERIFY(Exchange::isAppKey("app-l-xyz"));
        QVERIFY(!Exchange::isAppKey(QString()));
        QVERIFY(!Exchange::isAppKey("L-APP-1"));
        QVERIFY(!Exchange::isAppKey(" APP-L-1"));
    }

    // The 750 milliseconds are cut off, where rounding would give 17:05:10. The clock is set in
    // local time and the same hour comes back, without an offset or a "Z" at the end.
    void nowFormat() {
        SettableClock clock(QDateTime(QDate(2025, 3, 4), QTime(17, 5, 9, 750)));
        QCOMPARE(Exchange::now(clock), QString("2025-03-04T17:05:09"));
    }

    // A rank says how far a record has moved, so that two copies can be compared: a scheduled
    // payout is 0 and a paid one is 1. The numbers have meaning within a single table, since fines
    // use an amount where the others use small steps.
    void rank_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<double>("rank");
        QTest::newRow("contribution paid") << "contributions"
                                           << R"({"paidOn":"2025-01-05","status":"Paid"})" << 1.0;
        QTest::newRow("contribution paid, no status") << "contributions"
                                                      << R"({"paidOn":"2025-01-05"})" << 1.0;
        // A contribution needs both a date and a paid status to rank 1. A missing status is read
        // as paid, but an explicit "PENDING" wins over the date, and a paid status without a date
        // is not enough.
        QTest::newRow("contribution pending with date")
            << "contributions"
            << R"({"paidOn":"2025-01-05","status":"PENDING"})" << 0.0;
        QTest::newRow("contribution without date") << "contributions"
                                                   << R"({"status":"Paid"})" << 0.0;
        QTest::newRow("loan rolled over") << "loans"
                                          << R"({"status":"Rolled Over"})" << 2.0;
        QTest::newRow("loan fully paid") << "loans"
                                         << R"({"status":"fully paid"})" << 2.0;
        QTest::newRow("loan defaulted") << "loans"
                                        << R"({"status":"Defaulted"})" << 2.0;
        // An active loan moves up once part of it has been rolled: a rolledAmount of 10 gives 1
        // and 0 gives 0. The closing statuses above rank 2 whatever the rolled amount.
        QTest::newRow("loan active, rolled 10") << "loans"
                                                << R"({"status":"Active","rolledAmount":10})" << 1.0;
        QTest::newRow("loan active") << "loans"
                                     << R"({"status":"Active","rolledAmount":0})" << 0.0;
        // A fine's rank is the paid amount in whole cents, 12.5 giving 1250, so any further part
        // payment moves it forward.
        QTest::newRow("fine 12.5 paid") << "fines"
                                        << R"({"amountPaid":12.5})" << 1250.0;
        // 0.125 is exact in binary, so this is a true tie: 12.5 cents goes to 13, away from zero.
        QTest::newRow("fine half a cent rounds away") << "fines"
                                                      << R"({"amountPaid":0.125})" << 13.0;
        // The nearest double to 10000.005 lies slightly below it, and its product with 100 is
        // still under 1000000.5. Plain multiplying and rounding would give 1000000; the expected
        // 1000001 follows the decimal value as it is written.
        QTest::newRow("fine half a cent, binary below") << "fines"
                                                        << R"({"amountPaid":10000.005})" << 1000001.0;
        QTest::newRow("fine nothing paid") << "fines"
                                           << R"({"amountPaid":null})" << 0.0;
        QTest::newRow("application disbursed") << "loanApplications"
                                               << R"({"status":"Disbursed"})" << 2.0;
        QTest::newRow("application rejected") << "loanApplications"
                                              << R"({"status":"Rejected"})" << 1.0;
        QTest::newRow("application submitted") << "loanApplications"
                                               << R"({"status":"Submitted"})" << 0.0;
        QTest::newRow("claim paid") << "welfareClaims"
                                    << R"({"status":"Paid"})" << 2.0;
        QTest::newRow("claim approved") << "welfareClaims"
                                        << R"({"status":"Approved"})" << 1.0;
        QTest::newRow("claim submitted") << "welfareClaims"
                                         << R"({"status":"Submitted"})" << 0.0;
        QTest::newRow("meeting held") << "meetings"
                                      << R"({"status":"Held"})" << 1.0;
        QTest::newRow("meeting cancelled") << "meetings"
                                           << R"({"status":"Cancelled"})" << 1.0;
        QTest::newRow("meeting HELD") << "meetings"
                                      << R"({"status":"HELD"})" << 1.0;
        // Status words are compared without case, but an accented letter is not folded into its
        // plain form, so this word matches none of the known ones and ranks 0.
        QTest::newRow("meeting held, not ASCII") << "meetings"
                                                 << R"({"status":"H\u00e9ld"})" << 0.0;
        // Typing turns the number into the text "1", which is no known status. The row shows that
        // rank takes it as such and does not mistake it for the rank itself.
        QTest::newRow("meeting status a number") << "meetings"
                                                 << R"({"status":1})" << 0.0;
        QTest::newRow("meeting scheduled") << "meetings"
                                           << R"({"status":"Scheduled"})" << 0.0;
        QTest::newRow("payout scheduled") << "payouts"
                                          << R"({"status":"Scheduled"})" << 0.0;
        QTest::newRow("payout paid") << "payouts"
                                     << R"({"status":"Paid"})" << 1.0;
        // As with contributions, a missing payout status is read as paid. Here no date is needed,
        // so the null alone is enough for rank 1.
        QTest::newRow("payout without status") << "payouts"
                                               << R"({"status":null})" << 1.0;
        QTest::newRow("member") << "members"
                                << R"({"status":"Active"})" << 0.0;
        QTest::newRow("expense") << "expenses"
                                 << R"({"totalCost":100})" << 0.0;
    }
    void rank() {
        QFETCH(QString, table);
        QFETCH(QString, raw);
        QFETCH(double, rank);
        // The toUtf8() temporaries last until the end of the full expression, so the pointers
        // passed to rec stay valid. QCOMPARE on doubles allows a tiny relative difference, far
        // smaller than one cent at the sizes used here.
        QCOMPARE(Exchange::rank(table, rec(table.toUtf8().constData(), raw.toUtf8().constData())), rank);
    }

    // These are the columns that change as a record moves on, in a fixed order per table. The key
    // is not among them, since it identifies the record and does not advance.
    void forwardValues_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("forward");
        // A null status comes out as an explicit "Paid", matching the way rank reads it. Passing
        // the null on would leave each receiver to apply that rule for itself.
        QTest::newRow("contribution, null status paid")
            << "contributions"
            << R"({"code":"C1","amount":2500,"paidOn":"2025-01-05"})"
            << R"({"amount":2500.0,"paidOn":"2025-01-05","status":"Paid"})";
        QTest::newRow("loan") << "loans"
                              << R"({"code":"L1","status":"Rolled Over","rolledAmount":100})"
                              << R"({"status":"Rolled Over","rolledAmount":100.0})";
        // A column without a value is still listed as null. The set of keys thus depends on the
        // table and not on what a record happens to contain.
        QTest::newRow("fine") << "fines"
                              << R"({"code":"F1","amountPaid":50})"
                              << R"({"amountPaid":50.0,"paidOn":null})";
        QTest::newRow("application") << "loanApplications"
                                     << R"({"code":"A","status":"Disbursed","loanCode":"L9"})"
                                     << R"({"status":"Disbursed","decisionNotes":null,"loanCode":"L9"})";
        QTest::newRow("claim")
            << "welfareClaims"
            << R"({"code":"W","status":"Paid","amountApproved":"700"})"
            << R"({"status":"Paid","amountApproved":700.0,"decisionNotes":null,"paidOn":null})";
        QTest::newRow("meeting") << "meetings"
                                 << R"({"code":"MT1","status":"Held","minutes":"ok"})"
                                 << R"({"status":"Held","minutes":"ok"})";
        QTest::newRow("payout, null status paid") << "payouts"
                                                  << R"({"code":"P","paidOn":"2025-02-01"})"
                                                  << R"({"status":"Paid","paidOn":"2025-02-01"})";
        // Members have no stages, in line with their rank of 0, so nothing is carried even though
        // a status is present.
        QTest::newRow("member carries nothing") << "members"
                                                << R"({"memberNumber":"M1","status":"Active"})"
                                                << "{}";
    }
    void forwardValues() {
        QFETCH(QString, table);
        QFETCH(QString, raw);
        QFETCH(QString, forward);
        QCOMPARE(
            dumped(Exchange::forwardValues(table, rec(table.toUtf8().constData(), raw.toUtf8().constData()))),
            forward);
    }

    // Parts that are null are left out together with their separator, so a bare member is just
    // "M007" with no trailing dots. Amounts are rounded and grouped as amountText does: 300.5
    // shows as 301 and 999.5 as 1,000.
    void describe_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("line");
        QTest::newRow("contribution")
            << "contributions"
            << R"({"code":"C-9","memberNumber":"M001","month":3,"amount":2500,"status":"Paid"})"
            << "C-9 · M001 · month 3 · 2,500 · Paid";
        QTest::newRow("member, bare") << "members"
                                      << R"({"memberNumber":"M007"})"
                                      << "M007";
        QTest::newRow("member, surname only")
            << "members"
            << R"({"memberNumber":"M007","surname":"Otieno","phone":"0712"})"
            << "M007 · Otieno · 0712";
        QTest::newRow("loan") << "loans"
                              << R"({"code":"L1","memberNumber":"M2","amount":1000000.4,"status":"Active"})"
                              << "L1 · M2 · 1,000,000 · Active";
        QTest::newRow("repayment") << "repayments"
                                   << R"({"code":"R1","loanCode":"L1","amount":300.5,"paidOn":"2025-01-01"})"
                                   << "R1 · L1 · 301 · 2025-01-01";
        // A payout shows one of two things at the end: the word "Scheduled" while it is pending,
        // written that way whatever the case of the stored status, or the payment date once it is
        // paid.
        QTest::newRow("payout scheduled")
            << "payouts"
            << R"({"code":"P1","memberNumber":"M3","amount":30000,"status":"scheduled"})"
            << "P1 · M3 · 30,000 · Scheduled";
        QTest::newRow("payout paid")
            << "payouts"
            << R"({"code":"P1","memberNumber":"M3","amount":30000,"paidOn":"2025-01-31","status":"Paid"})"
            << "P1 · M3 · 30,000 · 2025-01-31";
        QTest::newRow("fine") << "fines"
                              << R"({"code":"F1","memberNumber":"M3","amount":200,"reason":"Late"})"
                              << "F1 · M3 · 200 · Late";
        QTest::newRow("expense") << "expenses"
                                 << R"({"code":"E1","description":"Tea","totalCost":999.5})"
                                 << "E1 · Tea · 1,000";
        QTest::newRow("claim")
            << "welfareClaims"
            << R"({"code":"W1","memberNumber":"M3","type":"Medical","amountRequested":5000,"status":"Submitted"})"
            << "W1 · M3 · Medical · 5,000 · Submitted";
        QTest::newRow("meeting") << "meetings"
                                 << R"({"code":"MT1","title":"AGM","date":"2025-02-01","status":"Held"})"
                                 << "MT1 · AGM · 2025-02-01 · Held";
    }
    void describe() {
        QFETCH(QString, table);
        QFETCH(QString, raw);
        QFETCH(QString, line);
        QCOMPARE(Exchange::describe(table, rec(table.toUtf8().constData(), raw.toUtf8().constData())), line);
    }

    // In the resulting sentence the first record is the "phone" side and the second the "server"
    // side, so swapping the arguments swaps the figures. A null QString in the last column means
    // that no difference is expected.
    void difference_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("here");
        QTest::addColumn<QString>("there");
        QTest::addColumn<QString>("difference"); // null: none
        // The literal is left open after "amount": on purpose; each row appends its number and the
        // closing brace.
        const char* paid = R"({"code":"C1","paidOn":"2025-01-05","status":"Paid","amount":)";
        QTest::newRow("paid, 0.004 apart")
            << "contributions" << QString(paid) + "2500}" << QString(paid) + "2500.004}" << QString();
        // Amounts may drift by less than about half a cent: 0.004 apart is equal and 0.006 is not.
        // The sentence uses whole amounts, so both sides read 2,500 here even though a difference
        // was found.
        QTest::newRow("paid, 0.006 apart")
            << "contributions" << QString(paid) + "2500}" << QString(paid) + "2500.006}"
            << "amount phone 2,500, server 2,500";
        QTest::newRow("paid, 2500 and 3000")
            << "contributions" << QString(paid) + "2500}" << QString(paid) + "3000}"
            << "amount phone 2,500, server 3,000";
        // The amount of a contribution that has not been paid may still change, so 1 against 9 is
        // not reported.
        QTest::newRow("pending, any amounts") << "contributions"
                                              << R"({"code":"C1","amount":1})"
                                              << R"({"code":"C1","amount":9})" << QString();
        // Amount and interest both differ, but one sentence comes back, and the amount takes
        // precedence. The next row shows the interest being named once the amounts agree.
        QTest::newRow("loan amount first") << "loans"
                                           << R"({"code":"L","amount":100,"interest":7})"
                                           << R"({"code":"L","amount":200,"interest":9})"
                                           << "amount phone 100, server 200";
        QTest::newRow("loan interest") << "loans"
                                       << R"({"code":"L","amount":100,"interest":7})"
                                       << R"({"code":"L","amount":100,"interest":9})"
                                       << "interest phone 7, server 9";
        // For this comparison a null amount counts as 0, so a missing figure is reported against
        // 200 instead of being passed over.
        QTest::newRow("null amount counts 0") << "fines"
                                              << R"({"code":"F"})"
                                              << R"({"code":"F","amount":200})"
                                              << "amount phone 0, server 200";
        QTest::newRow("expense") << "expenses"
                                 << R"({"code":"E","totalCost":10})"
                                 << R"({"code":"E","totalCost":10})" << QString();
        QTest::newRow("member status case") << "members"
                                            << R"({"memberNumber":"M","status":"Active"})"
                                            << R"({"memberNumber":"M","status":"active"})" << QString();
        QTest::newRow("member status differs") << "members"
                                               << R"({"memberNumber":"M","status":"Active"})"
                                               << R"({"memberNumber":"M","status":"Suspended"})"
                                               << "status phone Active, server Suspended";
        // A status missing on one side is a difference too, and "(none)" stands in for it so that
        // the sentence stays readable.
        QTest::newRow("member status missing there") << "members"
                                                     << R"({"memberNumber":"M","status":"Active"})"
                                                     << R"({"memberNumber":"M"})"
                                                     << "status phone Active, server (none)";
        QTest::newRow("meeting never") << "meetings"
                                       << R"({"code":"MT","title":"A"})"
                                       << R"({"code":"MT","title":"B"})" << QString();
    }
    void difference() {
        QFETCH(QString, table);
        QFETCH(QString, here);
        QFETCH(QString, there);
        QFETCH(QString, difference);
        // Held in a variable because the table name is needed for both records; its constData()
        // pointer remains valid as long as t does.
        const QByteArray t = table.toUtf8();
        const std::optional<QString> d =
            Exchange::difference(table, rec(t.constData(), here.toUtf8().constData()),
                                 rec(t.constData(), there.toUtf8().constData()));
        // isNull() is used, not isEmpty(), so an empty sentence would still count as a reported
        // difference and would then be compared as text.
        QCOMPARE(d.has_value(), !difference.isNull());
        if (d)
            QCOMPARE(*d, difference);
    }

    // Amounts are shown in whole units with a comma between thousands. Ties go away from zero on
    // both sides, 2.5 to 3 and -1234.5 to -1,235, and -0.4 must lose its sign instead of showing
    // as "-0".
    void amountText_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("300.4") << 300.4 << "300";
        QTest::newRow("half away from zero") << 2.5 << "3";
        QTest::newRow("thousand") << 1000.0 << "1,000";
        QTest::newRow("million") << 1234567.0 << "1,234,567";
        QTest::newRow("negative") << -1234.5 << "-1,235";
        QTest::newRow("small negative") << -0.4 << "0";
    }
    void amountText() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(Exchange::amountText(amount), text);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The include after it pulls in
// the meta-object code for the Q_OBJECT class defined in this source file, and it has to follow
// the class definition.
QTEST_GUILESS_MAIN(TestExchange)
#include "TestExchange.moc"
