/*
 * Compares a group's store on the device ("here", "phone" in the texts) with an exchange document
 * ("there", "server") through Exchange::recon, and checks the report section by section. Each test
 * fills a fresh SQLite store, by Exchange::apply or by direct inserts, builds the other side from
 * literal JSON or from an export, and reads the counts and lists of the result. The tests share no
 * records: init() opens a new store before each one and cleanup() drops it after. Only the clock
 * is common, and it is fixed.
 */
#include "data/exchange/Exchange.h"
#include "data/store/SqliteChamaStore.h"
#include "support/TempDataDir.h"

#include <QTest>

using namespace vorimo;

namespace {

// Puts the records under a valid header, so a test spells out only its records. The tenant is the
// one init() opens the store for. Malformed JSON throws from Json::parse and fails the test at
// once.
Json reconDocument(const char* records) {
    Json doc = Json::parse(R"({"format":"lumeko-exchange","version":1,"tenant":"test.chama"})");
    doc["records"] = Json::parse(records);
    return doc;
}

// Matches the title exactly and returns a reference into the report, so the report must be a named
// variable that outlives it. A title that is not there ends the whole test program through qFatal,
// which is why no value is returned after the loop.
const ReconSection& section(const ReconReport& report, const QString& title) {
    for (const ReconSection& s : report.sections)
        if (s.title == title)
            return s;
    qFatal("no section %s", qPrintable(title));
}

} // namespace

class TestExchangeRecon : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDataDir> m_dir;
    // Declared after m_dir, so it is also destroyed before it.
    std::shared_ptr<SqliteChamaStore> m_store;
    // A fixed time lets checkedAt be compared for equality.
    SettableClock m_clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};

private slots:
    // Qt Test calls this before every test function. The directory comes first, as the store is
    // opened after it is in place.
    void init() {
        m_dir = std::make_unique<test::TempDataDir>();
        m_store = openSqliteStore("test.chama").store;
    }
    // Runs after every test, failed ones too, in the reverse order of init(): the store lets go
    // before its directory does.
    void cleanup() {
        m_store.reset();
        m_dir.reset();
    }

    void emptyAgainstEmptyIsAtPar() {
        const ReconReport report = Exchange::recon(*m_store, reconDocument("{}"), m_clock);
        // Kinds with no records on either side still get their section.
        QCOMPARE(report.sections.size(), 10);
        QStringList titles;
        for (const ReconSection& s : report.sections) {
            titles << s.title;
            QCOMPARE(s.hereCount + s.thereCount + s.inBoth, 0);
        }
        // The order is checked as well as the titles, so a section moved or renamed shows up here.
        QCOMPARE(titles,
                 (QStringList{"Members", "Savings", "Loans", "Repayments", "Merry-go-round payouts", "Fines",
                              "Expenses", "Loan applications", "Welfare claims", "Meetings"}));
        QVERIFY(report.atPar());
        QCOMPARE(report.checkedAt, m_clock.now());
    }

    void everySectionOfTwoSmallDocuments() {
        // Here: the device's copy.
        Exchange::apply(*m_store, reconDocument(R"({
          "members": [{"memberNumber": "M001", "firstName": "Achieng", "status": "Active"},
                      {"memberNumber": "M002", "firstName": "Baraka", "status": "Active"},
                      {"memberNumber": "M003", "status": "Active"}],
          "contributions": [
            {"code": "C1", "memberNumber": "M001", "amount": 300, "paidOn": "2025-01-20", "status": "Paid"},
            {"code": "C2", "memberNumber": "M001", "amount": 300, "paidOn": "2025-02-20", "status": "Paid"},
            {"code": "C3", "memberNumber": "M002", "amount": 300, "status": "Pending"},
            {"code": "C4", "memberNumber": "M002", "amount": 300, "paidOn": "2025-02-20", "status": "Paid"},
            {"code": "C5", "memberNumber": "M001", "amount": 100, "status": "Pending"},
            {"code": "APP-C-1", "memberNumber": "M001", "amount": 300, "paidOn": "2025-03-20", "status": "Paid"}],
          "loans": [{"code": "L1", "memberNumber": "M001", "amount": 1000, "interest": 70, "status": "Active"},
                    {"code": "L2", "memberNumber": "M001", "amount": 1000, "interest": 70, "status": "Active"}],
          "meetings": [{"code": "MT1", "title": "AGM", "minutes": "short", "status": "Held"}]})"),
                        m_clock);
        // There: the other copy.
        const Json there = reconDocument(R"({
          "members": [{"memberNumber": "m001", "firstName": "Achieng", "status": "active"},
                      {"memberNumber": "M002", "firstName": "Baraka", "status": "Suspended"},
                      {"memberNumber": "M004", "firstName": "Dalia"},
                      {"firstName": "No key"}],
          "contributions": [
            {"code": "C1", "memberNumber": "M001", "amount": 300.004, "paidOn": "2025-01-20", "status": "Paid"},
            {"code": "C2", "memberNumber": "M001", "amount": 350, "paidOn": "2025-02-20", "status": "Paid"},
            {"code": "C3", "memberNumber": "M002", "amount": 300, "paidOn": "2025-02-21", "status": "Paid"},
            {"code": "C4", "memberNumber": "M002", "amount": 300, "status": "Pending"},
            {"code": "C5", "memberNumber": "M001", "amount": 900, "status": "Pending"}],
          "loans": [{"code": "L1", "memberNumber": "M001", "amount": 1000, "interest": 90, "status": "Active"},
                    {"code": "L2", "memberNumber": "M001", "amount": 1200, "interest": 90, "status": "Active"}],
          "meetings": [{"code": "MT1", "title": "AGM", "minutes": "long", "status": "Cancelled"}],
          "expenses": [{"code": "E9", "description": "Tea", "totalCost": 450}]})");

        const ReconReport report = Exchange::recon(*m_store, there, m_clock);

        const ReconSection& members = section(report, "Members");
        // M003 has no name, so its text is the key alone. The fourth record there has no
        // memberNumber and is not counted: 3, not 4. "m001" meets M001 and "active" equals
        // "Active", as letter case is ignored in both, which leaves M002 as the one difference.
        QCOMPARE(members.hereCount, 3);
        QCOMPARE(members.thereCount, 3);
        QCOMPARE(members.inBoth, 2);
        QCOMPARE(members.onlyHere, QStringList{"M003"});
        QCOMPARE(members.onlyThere, QStringList{"M004 · Dalia"});
        QCOMPARE(members.different, QStringList{"M002 · Baraka — status phone Active, server Suspended"});

        const ReconSection& savings = section(report, "Savings");
        // inBoth counts C1 to C5, the further ones included. C1 is at par, as 300 and 300.004
        // differ by less than a cent. C4 is paid here and pending there, C3 the other way round,
        // so they go to the further lists and not to different. C5 is pending on both sides, and
        // its 100 against 900 is not reported.
        QCOMPARE(savings.hereCount, 6);
        QCOMPARE(savings.thereCount, 5);
        QCOMPARE(savings.inBoth, 5);
        QCOMPARE(savings.onlyHere, QStringList{"APP-C-1 · M001 · 300 · Paid"});
        QCOMPARE(savings.furtherHere, QStringList{"C4 · M002 · 300 · Paid"});
        QCOMPARE(savings.furtherThere, QStringList{"C3 · M002 · 300 · Paid"});
        QCOMPARE(savings.different, QStringList{"C2 · M001 · 300 · Paid — amount phone 300, server 350"});

        const ReconSection& loans = section(report, "Loans");
        // One entry per record, naming one field. L2 differs in amount and in interest (70 against
        // 90), and only the amount is told; L1 has equal amounts, so its interest is.
        QCOMPARE(loans.different,
                 (QStringList{"L1 · M001 · 1,000 · Active — interest phone 70, server 90",
                              "L2 · M001 · 1,000 · Active — amount phone 1,000, server 1,200"}));

        // MT1 differs in minutes and in status, and neither counts as a difference: for a meeting
        // held on both sides the section stays at par.
        QVERIFY(section(report, "Meetings").atPar());
        QCOMPARE(section(report, "Meetings").inBoth, 1);
        QCOMPARE(section(report, "Expenses").onlyThere, QStringList{"E9 · Tea · 450"});

        QVERIFY(!report.atPar());
        // The totals take in the further records: C4 counts as only on the phone although its key
        // is on both sides.
        QCOMPARE(report.onlyOnPhone(), 3);  // M003, APP-C-1, C4
        QCOMPARE(report.onlyOnServer(), 3); // M004, C3, E9
        // M002, C2, L1 and L2.
        QCOMPARE(report.differences(), 4);
    }

    void storeAgainstItsOwnExportIsAtPar() {
        Exchange::apply(*m_store, reconDocument(R"({
          "members": [{"memberNumber": "M001"}, {"memberNumber": "M002"}],
          "fines": [{"code": "F1", "memberNumber": "M002", "amount": 200, "amountPaid": 12.5}]})"),
                        m_clock);
        // The fine's 12.5 paid has to come through the export unchanged, or the section would not
        // be at par.
        const ReconReport report =
            Exchange::recon(*m_store, Exchange::exportDocument(*m_store, m_clock), m_clock);
        QVERIFY(report.atPar());
        QCOMPARE(report.onlyOnPhone() + report.onlyOnServer() + report.differences(), 0);
        // Shows that the records were really compared, since two empty sides would be at par too.
        QCOMPARE(section(report, "Members").inBoth, 2);
        QCOMPARE(section(report, "Members").hereCount, 2);
        QCOMPARE(section(report, "Members").thereCount, 2);
    }

    // A key held twice on one side: the later record takes the entry, and the key keeps the place
    // of its first record.
    void aKeyHeldTwiceTakesTheLaterRecordInTheFirstPlace() {
        m_store->insert("members", Row{{"memberNumber", "M001"}});
        m_store->insert(
            "contributions",
            Row{{"code", "C7"}, {"memberNumber", "M001"}, {"amount", 100.0}, {"status", "Pending"}});
        m_store->insert("contributions", Row{{"code", "C8"},
                                             {"memberNumber", "M001"},
                                             {"amount", 300.0},
                                             {"paidOn", "2025-02-20"},
                                             {"status", "Paid"}});
        // Same key as C7 once spaces and letter case are set aside. The text shows it trimmed,
        // with its own case: "c7".
        m_store->insert("contributions", Row{{"code", " c7 "},
                                             {"memberNumber", "M001"},
                                             {"amount", 700.0},
                                             {"paidOn", "2025-02-21"},
                                             {"status", "Paid"}});
        const Json there = reconDocument(R"({"members": [{"memberNumber": "M001"}], "contributions": [
            {"code": "C1", "memberNumber": "M001", "amount": 100, "status": "Pending"},
            {"code": "C2", "memberNumber": "M001", "amount": 300, "paidOn": "2025-02-20", "status": "Paid"},
            {"code": "c1", "memberNumber": "M001", "amount": 500, "paidOn": "2025-02-21", "status": "Paid"}]})");

        const ReconReport report = Exchange::recon(*m_store, there, m_clock);
        const ReconSection& savings = section(report, "Savings");
        // Three records a side, two keys a side. c7 with 700 stands before C8 although it was
        // inserted last, because the key's place was taken by the first C7.
        QCOMPARE(savings.hereCount, 2);
        QCOMPARE(savings.thereCount, 2);
        QCOMPARE(savings.inBoth, 0);
        QCOMPARE(savings.onlyHere, (QStringList{"c7 · M001 · 700 · Paid", "C8 · M001 · 300 · Paid"}));
        QCOMPARE(savings.onlyThere, (QStringList{"c1 · M001 · 500 · Paid", "C2 · M001 · 300 · Paid"}));
    }

    // A stored key held twice that the document holds too: one key in both, compared with the
    // later stored record.
    void aStoredKeyHeldTwiceAndInTheDocumentIsComparedOnce() {
        m_store->insert("members", Row{{"memberNumber", "M001"}});
        m_store->insert(
            "contributions",
            Row{{"code", "C7"}, {"memberNumber", "M001"}, {"amount", 100.0}, {"status", "Pending"}});
        // Paid, while the first C7 is pending. Compared with the first, the document's paid record
        // would be further along; compared with this one, both are paid and 350 against 300 is a
        // difference.
        m_store->insert("contributions", Row{{"code", " c7 "},
                                             {"memberNumber", "M001"},
                                             {"amount", 350.0},
                                             {"paidOn", "2025-02-21"},
                                             {"status", "Paid"}});
        const Json there = reconDocument(R"({"members": [{"memberNumber": "M001"}], "contributions": [
            {"code": "C7", "memberNumber": "M001", "amount": 300, "paidOn": "2025-02-20", "status": "Paid"}]})");

        const ReconReport report = Exchange::recon(*m_store, there, m_clock);
        const ReconSection& savings = section(report, "Savings");
        // The two stored rows count as one key, here and in inBoth.
        QCOMPARE(savings.hereCount, 1);
        QCOMPARE(savings.thereCount, 1);
        QCOMPARE(savings.inBoth, 1);
        QVERIFY(savings.onlyHere.isEmpty());
        QVERIFY(savings.onlyThere.isEmpty());
        QCOMPARE(savings.different, (QStringList{"c7 · M001 · 350 · Paid — amount phone 350, server 300"}));
    }

    void wrongDocumentFails() {
        // Another format name and no records: refused with an exception, not reported as an empty
        // side.
        QVERIFY_THROWS_EXCEPTION(ExchangeFormatError,
                                 Exchange::recon(*m_store, Json::parse(R"({"format":"x"})"), m_clock));
        // A kind that is not a list fails before any kind is compared, whichever kind it is.
        Json late = Exchange::exportDocument(*m_store, m_clock);
        // Meetings is the last section of the report, and the rest of the document is a valid
        // export, so only this kind can cause the refusal.
        late["records"]["meetings"] = "none";
        try {
            Exchange::recon(*m_store, late, m_clock);
            QFAIL("compared");
        } catch (const ExchangeFormatError& e) {
            QCOMPARE(e.message(), Exchange::kNotExchangeMessage);
        }
    }
};

// Runs without a GUI application. The .moc include below is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestExchangeRecon)
#include "TestExchangeRecon.moc"
