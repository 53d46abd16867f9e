/*
 * Exercises Exchange against a real SQLite store: applying a JSON document of group records,
 * exporting the store, and working out what a server still lacks. A test builds its document as
 * text, applies it under a clock it sets itself, then reads rows back through the store or
 * compares exports as text. The rule behind most checks is that a record moves forward by rank or
 * stays put, so applying the same document again changes nothing. Refused records are reported as
 * problem lines, while a store or format failure throws and leaves the store as it was. Rows put
 * in directly through the store bypass apply and stand for data written by other hands.
 */
#include "data/exchange/Exchange.h"
#include "data/store/SqliteChamaStore.h"
#include "support/ForwardingStore.h"
#include "support/TempDataDir.h"

#include <QTest>

using namespace vorimo;

namespace {

// Wraps a real store and fails an insert of many rows (insertAll or insertRecords) into one table
// (the first, unless told otherwise): a failure part-way through.
class FailingStore final : public test::ForwardingStore {
public:
    // failingCall counts from 1 and counts just the calls on failTable: with 3, two batches for
    // that table go through and the third throws. The inner store must outlive this wrapper, and
    // the tests read the inner one to see what was left behind.
    FailingStore(ChamaStore& inner, QString failTable, int failingCall = 1)
        : ForwardingStore(inner)
        , m_failTable(std::move(failTable))
        , m_callsLeft(failingCall) {}
    // The check comes before the forward, so the failing batch writes no row itself; whatever is
    // undone afterwards was written by earlier calls.
    void insertAll(const QString& t, const QList<Row>& r) override {
        failOn(t);
        ForwardingStore::insertAll(t, r);
    }
    // Both ways of inserting many rows share one counter, so a test need not know which of them
    // apply uses for a kind.
    void insertRecords(const QString& t, const std::vector<const Json*>& records, const Row& extra) override {
        failOn(t);
        ForwardingStore::insertRecords(t, records, extra);
    }

private:
    // The table is compared first, and && skips the countdown for other tables. From 1, the first
    // match brings the count to 0 and throws; later matches go below 0 and pass, so a store fails
    // once.
    void failOn(const QString& t) {
        if (t == m_failTable && --m_callsLeft == 0)
            throw StoreError("disk full");
    }

    QString m_failTable;
    int m_callsLeft;
};

// Puts the given records, a JSON object of kind to list, into a valid envelope for the tenant that
// init() opens. Text that is not JSON throws here, before the call under test. Pass "{}" for a
// document without records.
Json document(const char* records) {
    Json doc = Json::parse(R"({"format":"lumeko-exchange","version":1,"tenant":"test.chama"})");
    doc["records"] = Json::parse(records);
    return doc;
}

// A small group with every kind of record.
const char* kGroup = R"({
  "members": [
    {"memberNumber": "M001", "firstName": "Achieng", "surname": "Otieno", "phone": "0711000001", "status": "Active"},
    {"memberNumber": "M002", "firstName": "Baraka", "surname": "Mwangi", "status": "Active"}],
  "contributions": [
    {"code": "C1", "memberNumber": "M001", "month": 1, "amount": 2500, "paidOn": "2025-01-20", "status": "Paid"},
    {"code": "C2", "memberNumber": "m002", "month": 1, "amount": 2500, "status": "Pending"}],
  "loans": [
    {"code": "L1", "memberNumber": "M001", "amount": 10000, "interestRate": 0.07, "interest": 700,
     "dateIssued": "2025-01-10", "dueDate": "2025-03-10", "status": "Active", "reducing": true}],
  "repayments": [{"code": "R1", "loanCode": "l1", "amount": 3000, "paidOn": "2025-02-10"}],
  "payouts": [{"code": "P1", "memberNumber": "M002", "month": 1, "amount": 30000, "serviceFee": 300,
               "paidOn": "2025-01-31", "status": "Paid"}],
  "fines": [{"code": "F1", "memberNumber": "M002", "amount": 200, "amountPaid": 80, "date": "2025-01-05",
             "reason": "Late arrival"}],
  "expenses": [{"code": "E1", "description": "Stationery", "quantity": 2, "unitPrice": 150, "totalCost": 300}],
  "loanApplications": [{"code": "LA1", "memberNumber": "M002", "amount": 5000, "months": 2, "status": "Submitted"}],
  "welfareClaims": [{"code": "WC1", "memberNumber": "M001", "type": "Medical", "amountRequested": 4000,
                     "status": "Approved", "amountApproved": 3000}],
  "meetings": [{"code": "MT1", "title": "January meeting", "date": "2025-01-25", "status": "Held"}]
})";

// Comparing dumps is stricter than comparing Json values: 80 and 80.0 are equal as values but
// differ as text, and so does a different order of keys. Strings keep their quotes, which is why
// expected values are written like "m009" with the quotes inside.
QString dumpedJson(const Json& v) {
    return QString::fromStdString(v.dump());
}

// Looks the row up by the key column its entity declares, and gives the value as text. A REAL of
// 2600.0 therefore reads "2600", and an empty value reads as an empty string.
QString fieldOf(ChamaStore& store, const QString& table, const QString& key, const QString& column) {
    return store.value(table, entity(table).keyField(), key, column).toString();
}

// Every stored row of every kind, update stamps and row ids included: what a second apply of a
// document must leave exactly as it was.
QString storedRowsOfApplyTest(ChamaStore& store) {
    QString out;
    // Goes through the entity list rather than a list of tables kept here, so a kind added there
    // is covered without a change to this helper.
    for (const EntityDef& e : entities())
        for (const Row& row : store.rows(e.table)) {
            out += e.table;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                out += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value().toString();
            out += QLatin1Char('\n');
        }
    return out;
}

} // namespace

// Fixture for the tests: Qt Test runs the private slots one by one, with init() before and
// cleanup() after each, and for a data-driven test around each of its rows. A slot named like a
// test with _data added fills that test's table and is not a test itself. The directory is
// declared before the store, so the store is also destroyed first if the object goes away with
// both set.
class TestExchangeApply : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDataDir> m_dir;
    std::shared_ptr<SqliteChamaStore> m_store;
    // Stands still unless a test moves it, so stamps such as 2025-06-15T10:00:00 can be compared
    // exactly.
    SettableClock m_clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};

    // Valid between init() and cleanup(); outside them there is no store to refer to.
    ChamaStore& store() { return *m_store; }

private slots:
    // The directory comes first, so that it is in place when the store is opened. The clock is set
    // back because one fixture object serves all the tests, and an earlier one may have advanced
    // it.
    void init() {
        m_dir = std::make_unique<test::TempDataDir>();
        m_store = openSqliteStore("test.chama").store;
        m_clock.set(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    }
    // Runs even when a check failed and left the test early. The store is let go before its
    // directory is removed, the reverse of init().
    void cleanup() {
        m_store.reset();
        m_dir.reset();
    }

    // Also shows that references ignore case: contribution C2 names "m002" and repayment R1 names
    // loan "l1", yet no problem is reported.
    void appliesAGroupAndTheSecondRunChangesNothing() {
        const ApplyResult first = Exchange::apply(store(), document(kGroup), m_clock);
        QCOMPARE(first.problems, QStringList{});
        // Two members, two contributions and one record of each of the other eight kinds make 12.
        QCOMPARE(first.created, 12);
        QCOMPARE(first.updated, 0);
        QCOMPARE(store().rows("members").size(), 2);
        QCOMPARE(fieldOf(store(), "contributions", "C1", "updatedAt"), QString("2025-06-15T10:00:00"));
        QCOMPARE(store().rows("loans").front().value("reducing"), QVariant(true));
        // Just the records are kept, since the envelope holds the export time, which differs once
        // the clock moves.
        const Json before = Exchange::exportDocument(store(), m_clock)["records"];

        // A minute later, so a row written again would carry 10:01:00 and the stamp check at the
        // end would catch it.
        m_clock.advanceMs(60'000);
        const ApplyResult second = Exchange::apply(store(), document(kGroup), m_clock);
        QCOMPARE(second.created, 0);
        QCOMPARE(second.updated, 0);
        QCOMPARE(second.problems, QStringList{});
        QCOMPARE(dumpedJson(Exchange::exportDocument(store(), m_clock)["records"]), dumpedJson(before));
        // The stamp is still that of the first run: an unchanged record is not even touched.
        QCOMPARE(fieldOf(store(), "contributions", "C1", "updatedAt"), QString("2025-06-15T10:00:00"));
    }

    // The export and the comparison read rows through the store's scan; each record must be the
    // one made from the same stored row, including values written by other hands.
    void scannedRecordsAreThoseOfTheStoredRows() {
        QCOMPARE(Exchange::apply(store(), document(kGroup), m_clock).problems, QStringList{});
        // Inserted directly, so that the padding, the NULL status and the empty email reach the
        // table as they are instead of being normalised by apply.
        store().insert("members", Row{{"memberNumber", "  m009 "},
                                      {"firstName", QString::fromUtf8("Zoë  ")},
                                      {"status", QVariant()},
                                      {"email", ""}});
        // An amount held as text, a NULL flag, a whole number for the interest and no-break spaces
        // around a note: each needs converting on the way out.
        store().insert("loans", Row{{"code", "L9"},
                                    {"memberNumber", "M001"},
                                    {"amount", "12000"},
                                    {"reducing", QVariant()},
                                    {"interest", 42},
                                    {"notes", QString::fromUtf8("\u00a0note\u00a0")}});
        // A month with a fraction, an amount that is no number and a blank date have no obvious
        // result. The test does not fix one; it asks that the scan and Exchange::record agree on
        // it.
        store().insert("contributions", Row{{"code", "C9"},
                                            {"memberNumber", "M002"},
                                            {"month", 2.9},
                                            {"amount", "n/a"},
                                            {"paidOn", " "}});
        for (const EntityDef& e : entities()) {
            QList<Json> scanned;
            // The callback is given the record by non-const reference and moves it out, so no copy
            // is made for each row.
            Exchange::scanRecords(store(), e,
                                  [&](Json& rec, const RowCursor&) { scanned.append(std::move(rec)); });
            const QList<Row> rows = store().rows(e.table);
            // Checked before the loop, which uses the position of a row to index the scanned list;
            // a mismatch ends the test here.
            QCOMPARE(scanned.size(), rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i)
                QCOMPARE(dumpedJson(scanned[i]), dumpedJson(Exchange::record(e, rows[i])));
        }
        const Json exported = Exchange::exportDocument(store(), m_clock)["records"];
        // L9 was inserted last, so back() finds it. Its note has lost the no-break spaces, not
        // just plain blanks.
        QCOMPARE(dumpedJson(exported["loans"].back()["notes"]), QString::fromUtf8(R"("note")"));
        // Trimming leaves the case alone: "  m009 " goes out as "m009" and not as "M009", though
        // matching ignores case.
        QCOMPARE(dumpedJson(exported["members"].back()["memberNumber"]), QString(R"("m009")"));
    }

    // Moves each kind by its own measure of rank: a contribution by being paid, a loan by its
    // status, a fine by the amount paid. The key " c2 " in the document also has to find the
    // stored C2.
    void movesRecordsForwardAndNeverBack() {
        Exchange::apply(store(), document(kGroup), m_clock);
        store().insert("members", Row{{"memberNumber", "M009"}, {"firstName", "Only"}});
        // One hour on, so a moved row is stamped 11:00:00 while one left alone keeps 10:00:00.
        m_clock.advanceMs(3600'000);

        // The other side holds C2 paid (no status), F1 with 50 paid and L1 rolled over.
        const ApplyResult r = Exchange::apply(store(), document(R"({
          "contributions": [{"code": " c2 ", "memberNumber": "M002", "month": 1, "amount": 2600, "paidOn": "2025-01-28"}],
          "loans": [{"code": "L1", "memberNumber": "M001", "amount": 10000, "status": "Rolled Over", "rolledAmount": 7700}],
          "fines": [{"code": "F1", "memberNumber": "M002", "amount": 200, "amountPaid": 50}],
          "meetings": [{"code": "MT1", "title": "Renamed", "status": "Scheduled"}]})"),
                                              m_clock);
        QCOMPARE(r.created, 0);
        // C2 goes from Pending to Paid and L1 from Active to Rolled Over. F1 with 50 against the
        // stored 80, and the meeting going from Held to Scheduled, would be steps back and are not
        // counted.
        QCOMPARE(r.updated, 2);
        QCOMPARE(fieldOf(store(), "contributions", "C2", "amount"), QString("2600"));
        QCOMPARE(fieldOf(store(), "contributions", "C2", "paidOn"), QString("2025-01-28"));
        // The document gave no status for C2; the paid date alone makes it Paid.
        QCOMPARE(fieldOf(store(), "contributions", "C2", "status"), QString("Paid"));
        QCOMPARE(fieldOf(store(), "contributions", "C2", "updatedAt"), QString("2025-06-15T11:00:00"));
        QCOMPARE(fieldOf(store(), "loans", "L1", "status"), QString("Rolled Over"));
        QCOMPARE(fieldOf(store(), "loans", "L1", "rolledAmount"), QString("7700"));
        // Lower or equal rank: left as stored.
        QCOMPARE(fieldOf(store(), "fines", "F1", "amountPaid"), QString("80"));
        QCOMPARE(fieldOf(store(), "meetings", "MT1", "title"), QString("January meeting"));
        QCOMPARE(fieldOf(store(), "meetings", "MT1", "status"), QString("Held"));
        // A record only on the device stays as it is.
        QCOMPARE(fieldOf(store(), "members", "M009", "firstName"), QString("Only"));

        // The earlier, lower-ranked state never moves the record back.
        QCOMPARE(Exchange::apply(store(), document(kGroup), m_clock).updated, 0);
        QCOMPARE(fieldOf(store(), "contributions", "C2", "status"), QString("Paid"));
        QCOMPARE(fieldOf(store(), "loans", "L1", "status"), QString("Rolled Over"));

        // A fine paid further on the other side moves forward.
        QCOMPARE(Exchange::apply(store(), document(R"({"fines": [{"code": "F1", "amountPaid": 200,
                                                      "paidOn": "2025-02-01"}]})"),
                                 m_clock)
                     .updated,
                 1);
        // From 80 to 200, the whole fine. That document named no member and no amount, so a record
        // that leaves out its member is not refused for it.
        QCOMPARE(fieldOf(store(), "fines", "F1", "amountPaid"), QString("200"));
    }

    // With just M001 and loan L1 stored, each reference to M404 or L404 has to be refused, while
    // "m001" and "l1" still match.
    void problemLinesAreExact() {
        store().insert("members", Row{{"memberNumber", "M001"}});
        store().insert("loans", Row{{"code", "L1"}, {"memberNumber", "M001"}, {"amount", 1000.0}});
        const ApplyResult r = Exchange::apply(store(), document(R"({
          "contributions": [
            {"code": "C7", "memberNumber": "M404", "month": 3, "amount": 2500, "paidOn": "2025-03-20", "status": "Paid"},
            {"code": "C8", "memberNumber": "m001", "month": 3, "amount": 2500, "status": "Pending"},
            {"code": "C9", "amount": 100}],
          "repayments": [
            {"code": "R1", "amount": 500, "paidOn": "2025-02-01"},
            {"code": "R2", "loanCode": "L404", "amount": 600},
            {"code": "R3", "loanCode": "l1", "amount": 700}],
          "payouts": [{"code": "P1", "memberNumber": "M404", "amount": 30000, "status": "Scheduled"}],
          "fines": [{"memberNumber": "M404", "amount": 10}]})"),
                                              m_clock);
        // A line holds the label of the kind, the fields that have a value, then the reason. R1
        // has no loan code, so its line goes straight from the key to 500, and the reason says
        // (none). The comparison covers the order of the lines as well as their text.
        const QStringList expected{
            "Savings: C7 · M404 · month 3 · 2,500 · Paid — member M404 is not on this phone",
            "Repayments: R1 · 500 · 2025-02-01 — loan (none) is not on this phone",
            "Repayments: R2 · L404 · 600 — loan L404 is not on this phone",
            "Merry-go-round payouts: P1 · M404 · 30,000 · Scheduled — member M404 is not on this phone",
        };
        // A repayment without a loan is a problem, but C9 without a member is not: it appears in
        // no line and is stored.
        QCOMPARE(r.problems, expected);
        // The records that pass are applied; a record without a key is skipped silently.
        QCOMPARE(r.created, 3);
        // C8 and C9; with repayment R3 they make up the three created records.
        QCOMPARE(store().rows("contributions").size(), 2);
        QCOMPARE(store().rows("repayments").size(), 1);
        QVERIFY(store().rows("fines").isEmpty());
    }

    // A record refused for its member, its loan or its amount is refused wherever it falls: also
    // when its key is already stored (or queued by an earlier record of the same document) and it
    // would move that record forward. So a second apply of the same document changes nothing.
    void refusedRecordsStayRefusedOnEveryApply_data() {
        // Column names and types must match the QFETCH calls in the test below. In each row a
        // refused record ranks above the one that is stored or will be, so it would win if rank
        // were looked at before the refusal.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("records");
        QTest::addColumn<int>("problems");
        // The first apply stores c9 as Pending. On the second, the refused C9 meets a stored row
        // of its key and is Paid, so a check made just for new records would let it through.
        QTest::newRow("member away, then the key for a member here")
            << "contributions"
            << R"([{"code": "C9", "memberNumber": "M404", "amount": 900, "paidOn": "2025-02-01", "status": "Paid"},
                  {"code": "c9", "memberNumber": "M001", "amount": 100, "status": "Pending"}])"
            << 1;
        // Here the good record is already queued when the bad one arrives with the same key, so
        // the refusal has to come before the two are merged.
        QTest::newRow("member here, then the key for a member away")
            << "contributions"
            << R"([{"code": "C9", "memberNumber": "M001", "amount": 100, "status": "Pending"},
                  {"code": "C9", "memberNumber": "M404", "amount": 900, "paidOn": "2025-02-01", "status": "Paid"}])"
            << 1;
        // C2 is stored as Pending for M002 by the group document, so this record would be an
        // update and not an insert.
        QTest::newRow("a stored record moved by a member away")
            << "contributions"
            << R"([{"code": "C2", "memberNumber": "M404", "amount": 900, "paidOn": "2025-02-01", "status": "Paid"}])"
            << 1;
        QTest::newRow("a fine paid further for a member away")
            << "fines"
            << R"([{"code": "F9", "memberNumber": "M404", "amount": 200, "amountPaid": 200},
                  {"code": "F9", "memberNumber": "M002", "amount": 200, "amountPaid": 0}])"
            << 1;
        // 1.7e308 still fits a double, so it parses as a number; the range check has to refuse it.
        QTest::newRow("an absurd amount moving a stored record")
            << "contributions"
            << R"([{"code": "C2", "memberNumber": "M002", "amount": 1.7e308, "paidOn": "2025-02-01", "status": "Paid"}])"
            << 1;
        QTest::newRow("an absurd amount, then the key again")
            << "contributions"
            << R"([{"code": "C9", "memberNumber": "M001", "amount": 1e300, "paidOn": "2025-02-01", "status": "Paid"},
                  {"code": "C9", "memberNumber": "M001", "amount": 100, "status": "Pending"}])"
            << 1;
    }
    void refusedRecordsStayRefusedOnEveryApply() {
        QFETCH(QString, table);
        QFETCH(QString, records);
        QFETCH(int, problems);
        // Gives the rows their starting point: members M001 and M002, and C2 still Pending.
        QCOMPARE(Exchange::apply(store(), document(kGroup), m_clock).problems, QStringList{});
        Json doc = document(kGroup);
        // Replaces the whole list of one kind. The other kinds stay as in the group document, are
        // already stored and change nothing.
        doc["records"][table.toStdString()] = Json::parse(records.toStdString());

        // The clock moves before each apply, so a needless rewrite would show in the update stamps
        // that the dump of rows contains.
        m_clock.advanceMs(60'000);
        const ApplyResult first = Exchange::apply(store(), doc, m_clock);
        QCOMPARE(first.problems.size(), problems);
        const QString after = storedRowsOfApplyTest(store());
        // M404 and the date 2025-02-01 occur in the refused records and nowhere in the group
        // document, so finding either in a stored row means that part of a refused record got in.
        QVERIFY(!after.contains(QLatin1String("M404")));
        QVERIFY(!after.contains(QLatin1String("2025-02-01")));

        m_clock.advanceMs(60'000);
        const ApplyResult second = Exchange::apply(store(), doc, m_clock);
        QCOMPARE(second.created, 0);
        QCOMPARE(second.updated, 0);
        // A refused record is reported again each time; it does not fall silent because its key is
        // stored by now.
        QCOMPARE(second.problems, first.problems);
        QCOMPARE(storedRowsOfApplyTest(store()), after);
    }

    // An amount from outside that no one could have typed is a problem of its record, which is not
    // applied: a number beyond the largest typed amount either way, or a text that is no finite
    // number below it (nor one a double can hold). The largest typed amount itself, and a text that
    // is no number at all (typed 0.0), still come in.
    void amountsOutOfRangeAreProblems_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("problem");
        // The amount goes in as raw JSON in place of %1, so a row chooses between a number,
        // 1.7e308, and a text, by bringing its own quotes.
        const QString contribution =
            R"({"code": "C9", "memberNumber": "M001", "month": 3, "amount": %1, "paidOn": "2025-03-20", "status": "Paid"})";
        // The amount at fault is left out of the line, which goes from the month straight to the
        // status.
        const QString line = "Savings: C9 · M001 · month 3 · Paid — amount out of range";
        QTest::newRow("near the largest double") << "contributions" << contribution.arg("1.7e308") << line;
        QTest::newRow("negative") << "contributions" << contribution.arg("-1.7e308") << line;
        // One cent above 999999999999.99, the largest amount accepted, which has its own row
        // below.
        QTest::newRow("a cent past the bound")
            << "contributions" << contribution.arg("1000000000000.0") << line;
        // Quoted, because the JSON parser itself refuses a bare number too large for a double.
        QTest::newRow("a text past a double") << "contributions" << contribution.arg(R"("1e400")") << line;
        QTest::newRow("a text infinity") << "contributions" << contribution.arg(R"(" inf")") << line;
        QTest::newRow("a text NaN") << "contributions" << contribution.arg(R"("NaN")") << line;
        // White space of any kind around the text is read past, as the typing reads past it.
        QTest::newRow("a line break before") << "contributions" << contribution.arg(R"("\n1e300")") << line;
        // In a raw string the backslashes stay as written; Json::parse turns them into the real
        // line end.
        QTest::newRow("a line end after") << "contributions" << contribution.arg(R"("1e300\r\n")") << line;
        QTest::newRow("no-break spaces around")
            << "contributions" << contribution.arg(R"("\u00a01e300\u00a0")") << line;
        QTest::newRow("past a double, a line break after")
            << "contributions" << contribution.arg(R"("1e400\n")") << line;
        QTest::newRow("NaN after a line break") << "contributions" << contribution.arg(R"("\nNaN")") << line;
        // An empty problem column means that the record is accepted: 2500.5 is in range once the
        // white space is passed over.
        QTest::newRow("an amount with a line break")
            << "contributions" << contribution.arg(R"("\n2500.5\r\n")") << "";
        QTest::newRow("the bound") << "contributions" << contribution.arg("999999999999.99") << "";
        QTest::newRow("no number") << "contributions" << contribution.arg(R"("n/a")") << "";
        // Too small for a double to hold: refused like one too large, and not taken as zero.
        QTest::newRow("a text below a double") << "contributions" << contribution.arg(R"("1e-400")") << line;
        // The rate is checked too, not just the amount. The loan's amount is in range and so stays
        // in the line, as 1,000.
        QTest::newRow("a loan's rate")
            << "loans"
            << R"({"code": "L9", "memberNumber": "M001", "amount": 1000, "interestRate": 1e300})"
            << "Loans: L9 · M001 · 1,000 — amount out of range";
        QTest::newRow("an expense's cost") << "expenses"
                                           << R"({"code": "E9", "description": "Tents", "totalCost": 5e15})"
                                           << "Expenses: E9 · Tents — amount out of range";
    }
    void amountsOutOfRangeAreProblems() {
        QFETCH(QString, table);
        QFETCH(QString, record);
        QFETCH(QString, problem);
        // The member has to exist, or the records naming M001 would be refused for that and not
        // for their amount.
        store().insert("members", Row{{"memberNumber", "M001"}});
        Json doc = document("{}");
        // A kind is a list in the document, so the single record is wrapped in an array.
        doc["records"][table.toStdString()] = Json::array({Json::parse(record.toStdString())});
        const ApplyResult r = Exchange::apply(store(), doc, m_clock);
        // An empty expected text turns the checks round: no problem, one record created and one
        // row stored, where a refused record gives one problem and no row.
        QCOMPARE(r.problems, problem.isEmpty() ? QStringList() : QStringList{problem});
        QCOMPARE(r.created, problem.isEmpty() ? 1 : 0);
        QCOMPARE(store().rows(table).size(), problem.isEmpty() ? 1 : 0);
    }

    // A flag stored as NULL (by an earlier version, or another hand) leaves the store as false, in
    // the export and in the upload alike, never as null.
    void aStoredEmptyFlagTravelsAsFalse() {
        store().insert("members", Row{{"memberNumber", "M001"}});
        store().insert("loans", Row{{"code", "L1"}, {"memberNumber", "M001"}, {"reducing", QVariant()}});
        store().insert(
            "loanApplications",
            Row{{"code", "LA1"}, {"memberNumber", "M001"}, {"interestRate", 0.07}, {"reducing", QVariant()}});
        const Json exported = Exchange::exportDocument(store(), m_clock)["records"];
        // A server document without records lacks everything, so all that is stored goes into the
        // upload and both rows can be looked at there.
        const Json uploaded = Exchange::outgoing(store(), document("{}"), m_clock)["records"];
        for (const Json& records : {exported, uploaded}) {
            QCOMPARE(dumpedJson(records["loans"][0]["reducing"]), QString("false"));
            QCOMPARE(dumpedJson(records["loanApplications"][0]["reducing"]), QString("false"));
        }
    }

    void newMemberWithItsRecordsInOneDocument() {
        // M010 is not stored beforehand; the contribution passes because the same document brings
        // its member.
        const ApplyResult r = Exchange::apply(store(), document(R"({
          "members": [{"memberNumber": "M010"}],
          "contributions": [{"code": "C1", "memberNumber": "M010", "amount": 100}]})"),
                                              m_clock);
        QCOMPARE(r.created, 2);
        QCOMPARE(r.problems, QStringList{});
    }

    // The same two records in both orders, so the result must depend on rank and not on which came
    // last. One spelling is "c5", which has to count as the same key.
    void sameNewKeyTwiceKeepsTheFurtherRecord_data() {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("amount");
        QTest::newRow("pending, then paid")
            << R"([{"code": "C5", "memberNumber": "M001", "amount": 100, "status": "Pending"},
                  {"code": "c5", "memberNumber": "M001", "amount": 150, "paidOn": "2025-01-02", "status": "Paid"}])"
            << "Paid"
            << "150";
        QTest::newRow("paid, then pending")
            << R"([{"code": "C5", "memberNumber": "M001", "amount": 150, "paidOn": "2025-01-02", "status": "Paid"},
                  {"code": "C5", "memberNumber": "M001", "amount": 100, "status": "Pending"}])"
            << "Paid"
            << "150";
    }
    void sameNewKeyTwiceKeepsTheFurtherRecord() {
        QFETCH(QString, records);
        QFETCH(QString, status);
        QFETCH(QString, amount);
        store().insert("members", Row{{"memberNumber", "M001"}});
        Json doc = document("{}");
        doc["records"]["contributions"] = Json::parse(records.toStdString());
        const ApplyResult r = Exchange::apply(store(), doc, m_clock);
        // The two records become one insert: the second is not counted as an update of the first.
        QCOMPARE(r.created, 1);
        QCOMPARE(r.updated, 0);
        QCOMPARE(store().rows("contributions").size(), 1);
        QCOMPARE(fieldOf(store(), "contributions", "C5", "status"), status);
        QCOMPARE(fieldOf(store(), "contributions", "C5", "amount"), amount);
        QCOMPARE(fieldOf(store(), "contributions", "C5", "paidOn"), QString("2025-01-02"));
    }

    // C1 is stored as Pending and the group document has it Paid, so the apply has an update to
    // undo as well as inserts. The failure comes at the first insert of many rows into fines.
    void failurePartWayLeavesTheStoreAsItWas() {
        store().insert("members", Row{{"memberNumber", "M001"}});
        store().insert("contributions", Row{{"code", "C1"}, {"memberNumber", "M001"}, {"status", "Pending"}});
        FailingStore failing(store(), "fines");
        QVERIFY_THROWS_EXCEPTION(StoreError, Exchange::apply(failing, document(kGroup), m_clock));
        // Read from the inner store, past the failing wrapper: M001 alone remains and M002 was not
        // kept.
        QCOMPARE(store().rows("members").size(), 1);
        QVERIFY(store().rows("loans").isEmpty());
        QCOMPARE(fieldOf(store(), "contributions", "C1", "status"), QString("Pending"));
        // The store is usable afterwards and the same document now applies whole.
        QCOMPARE(Exchange::apply(store(), document(kGroup), m_clock).problems, QStringList{});
        QCOMPARE(fieldOf(store(), "contributions", "C1", "status"), QString("Paid"));
    }

    // A kind with thousands of new records is inserted in several batches; a batch that fails
    // takes the earlier ones with it.
    void aFailedBatchUndoesTheWholeApply() {
        Json records = Json::parse(R"({"members": [{"memberNumber": "M001"}], "contributions": []})");
        // 2500 records must need at least three batches for the failure below to happen. With
        // batches of 1250 or more there would be two at most, and the expected exception would not
        // come.
        for (int i = 0; i < 2500; ++i)
            records["contributions"].push_back({{"code", QStringLiteral("C%1").arg(i).toStdString()},
                                                {"memberNumber", "M001"},
                                                {"month", 1 + i % 12},
                                                {"amount", 100}});
        Json doc = document("{}");
        doc["records"] = records;
        // Two batches of contributions go in and the third throws.
        FailingStore failing(store(), "contributions", 3);
        QVERIFY_THROWS_EXCEPTION(StoreError, Exchange::apply(failing, doc, m_clock));
        QVERIFY(store().rows("members").isEmpty());
        QVERIFY(store().rows("contributions").isEmpty());
        const ApplyResult whole = Exchange::apply(store(), doc, m_clock);
        // The 2500 contributions and their one member.
        QCOMPARE(whole.created, 2501);
        const QList<Row> stored = store().rows("contributions");
        QCOMPARE(stored.size(), 2500);
        // The last record of the document is the last row, so order holds across the batches.
        QCOMPARE(stored.back().value("code"), QVariant("C2499"));
        // The document has the whole number 100; it is stored as a REAL.
        QCOMPARE(stored.back().value("amount"), QVariant(100.0));
    }

    // A version other than the known one throws an error of its own type, not a list of problems,
    // and no record of the otherwise good document is stored.
    void formatFailureWritesNothing() {
        Json doc = document(kGroup);
        doc["version"] = 2;
        QVERIFY_THROWS_EXCEPTION(ExchangeFormatError, Exchange::apply(store(), doc, m_clock));
        QVERIFY(store().rows("members").isEmpty());
    }

    void outgoingSendsWhatTheServerLacksOrHoldsLower() {
        Exchange::apply(store(), document(kGroup), m_clock);
        store().insert("members", Row{{"memberNumber", "APP-M-1"}});
        // The server's side starts as an exact copy of the store, so the three edits below are the
        // whole difference.
        Json server = Exchange::exportDocument(store(), m_clock);
        // Index 2 is APP-M-1, stored after M001 and M002.
        server["records"]["members"].erase(2);                    // the server lacks the device-made member
        server["records"]["fines"][0]["amountPaid"] = 50;         // and holds the fine paid less far
        server["records"]["meetings"][0]["status"] = "Cancelled"; // equal rank: not sent

        const Json payload = Exchange::outgoing(store(), server, m_clock);
        QStringList keys;
        for (auto it = payload.begin(); it != payload.end(); ++it)
            keys << QString::fromStdString(it.key());
        // The order of the keys is part of the check. Unlike an export, the upload carries a count
        // and no chama.
        QCOMPARE(keys,
                 (QStringList{"format", "version", "tenant", "source", "exportedAt", "records", "count"}));
        QCOMPARE(dumpedJson(payload["tenant"]), QString(R"("test.chama")"));
        // The missing member and the fine; the meeting is not among them.
        QCOMPARE(dumpedJson(payload["count"]), QString("2"));
        // All ten kinds are present, those with nothing to send as empty lists.
        QCOMPARE(payload["records"].size(), std::size_t(10));
        QCOMPARE(payload["records"]["members"].size(), std::size_t(1));
        QCOMPARE(dumpedJson(payload["records"]["members"][0]["memberNumber"]), QString(R"("APP-M-1")"));
        // The stored 80 outranks the server's 50. It is written as 80.0 because amounts are REAL
        // values.
        QCOMPARE(dumpedJson(payload["records"]["fines"][0]["amountPaid"]), QString("80.0"));

        // Against a server that holds everything at an equal or higher rank: nothing to send.
        const Json full = Exchange::exportDocument(store(), m_clock);
        const Json none = Exchange::outgoing(store(), full, m_clock);
        QCOMPARE(dumpedJson(none["count"]), QString("0"));
        for (auto it = none["records"].begin(); it != none["records"].end(); ++it)
            QVERIFY(it->empty());
    }

    // Fixes the frame of an export when there is nothing in it: each kind is there as an empty
    // list and not left out, in the order of entities().
    void exportOfAnEmptyStore() {
        const Json doc = Exchange::exportDocument(store(), m_clock);
        QStringList keys;
        for (auto it = doc.begin(); it != doc.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys,
                 (QStringList{"format", "version", "tenant", "chama", "source", "exportedAt", "records"}));
        // No chama_name has been set in this store, and the key is still written, as null.
        QCOMPARE(dumpedJson(doc["chama"]), QString("null"));
        QCOMPARE(dumpedJson(doc["exportedAt"]), QString(R"("2025-06-15T10:00:00")"));
        QStringList tables;
        for (auto it = doc["records"].begin(); it != doc["records"].end(); ++it) {
            tables << QString::fromStdString(it.key());
            QVERIFY(it->is_array() && it->empty());
        }
        QStringList expected;
        for (const EntityDef& e : entities())
            expected << e.table;
        QCOMPARE(tables, expected);
    }

    void exportTextIsUtf8WithOneBlankIndentAndDecimalPoints() {
        store().setMeta("chama_name", QString::fromUtf8("Wan\xC3\xA1wake"));
        store().insert("expenses", Row{{"code", "E1"}, {"totalCost", 300.0}});
        const QByteArray text = Exchange::toText(Exchange::exportDocument(store(), m_clock));
        // One blank for each level: the top keys have one, and a record, three levels down, opens
        // after three with its fields after four.
        QVERIFY(text.startsWith("{\n \"format\": \"lumeko-exchange\",\n \"version\": 1,\n"));
        QVERIFY(text.contains("\"chama\": \"Wan\xC3\xA1wake\""));
        QVERIFY(text.contains("\n   {\n    \"code\": \"E1\",\n"));
        QVERIFY(text.contains("\"totalCost\": 300.0"));
    }

    // REAL values in the file take their text form: never an exponent for the amounts a group
    // holds, and each reads back as the stored value.
    void exportTextWritesRealsInTheirTextForm_data() {
        // 1e16 is still written out in full, while 1e21 takes an exponent, with a plus sign and no
        // padding; 2.5e-7 likewise has a one-digit exponent.
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("zero") << 0.0 << QByteArray("0.0");
        QTest::newRow("whole") << 300.0 << QByteArray("300.0");
        QTest::newRow("fraction") << 1250.75 << QByteArray("1250.75");
        QTest::newRow("100000") << 100000.0 << QByteArray("100000.0");
        QTest::newRow("1e16") << 1e16 << QByteArray("10000000000000000.0");
        QTest::newRow("1e21") << 1e21 << QByteArray("1e+21");
        QTest::newRow("small") << 0.0001 << QByteArray("0.0001");
        QTest::newRow("2.5e-7") << 2.5e-7 << QByteArray("2.5e-7");
        QTest::newRow("negative") << -2500.5 << QByteArray("-2500.5");
    }
    void exportTextWritesRealsInTheirTextForm() {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        store().insert("expenses", Row{{"code", "E1"}, {"totalCost", value}});
        const QByteArray file = Exchange::toText(Exchange::exportDocument(store(), m_clock));
        // The comma and line end belong to the match: without them 300.0 would also be found in
        // 300.01. They rely on totalCost not being the last field of an expense. A failure prints
        // the whole file.
        QVERIFY2(file.contains("\"totalCost\": " + text + ",\n"), file.constData());
        const Json back = Json::parse(file.toStdString());
        QCOMPARE(back["records"]["expenses"][0]["totalCost"].get<double>(), value);
    }

    // Two stored rows whose keys normalise alike: the later row stands for the key, so a document
    // moves that row forward and leaves the earlier one alone.
    void twoStoredRowsOfOneKeyTheLaterHoldsIt() {
        store().insert("members", Row{{"memberNumber", "M001"}});
        // Both rows are inserted directly, since apply would treat "C1" and " c1 " as one record.
        store().insert("contributions", Row{{"code", "C1"}, {"memberNumber", "M001"}, {"status", "Pending"}});
        store().insert("contributions",
                       Row{{"code", " c1 "}, {"memberNumber", "M001"}, {"status", "Pending"}});
        const ApplyResult r = Exchange::apply(store(), document(R"({"contributions": [
            {"code": "C1", "memberNumber": "M001", "amount": 2500, "paidOn": "2025-01-20", "status": "Paid"}]})"),
                                              m_clock);
        QCOMPARE(r.created, 0);
        QCOMPARE(r.updated, 1);
        // Read by position, because the two rows share one normalised key.
        const QList<Row> rows = store().rows("contributions");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("status").toString(), QString("Pending"));
        QCOMPARE(rows[1].value("status").toString(), QString("Paid"));
        QCOMPARE(rows[1].value("paidOn").toString(), QString("2025-01-20"));
    }

    void exportThenApplyIntoAnEmptyStoreGivesTheSameRecords() {
        Exchange::apply(store(), document(kGroup), m_clock);
        // Goes through text and back, so the writing and the parsing are part of the round trip.
        const Json exported =
            Json::parse(Exchange::toText(Exchange::exportDocument(store(), m_clock)).toStdString());

        // A second store under another name: the document comes from test.chama and is still
        // accepted here. The local pointer is released when the test ends, before cleanup()
        // removes the directory.
        const auto other = openSqliteStore("copy.chama").store;
        const ApplyResult r = Exchange::apply(*other, exported, m_clock);
        QCOMPARE(r.problems, QStringList{});
        // As many as the group document created at first, so no kind is lost on the way.
        QCOMPARE(r.created, 12);
        QCOMPARE(dumpedJson(Exchange::exportDocument(*other, m_clock)["records"]),
                 dumpedJson(exported["records"]));
    }
};

// Runs the tests with a core application, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestExchangeApply)
#include "TestExchangeApply.moc"
