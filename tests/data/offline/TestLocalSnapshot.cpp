/*
 * Checks how loosely stored rows are turned into the typed values the offline figures rest on. The
 * first tests feed LocalValue and LocalMonths from tables of inputs and expected answers. The
 * later ones write rows into a GroupFixture's store, load a LocalSnapshot for one login at the
 * fixture's clock, and look at which rows were kept, what stands in for missing columns and how
 * often the store was read. Fixture rows must be written before the load, since the assertions
 * read the loaded snapshot.
 */
#include "FaultyStore.h"

#include "data/offline/LocalMonths.h"
#include "data/offline/LocalSnapshot.h"
#include "data/offline/LocalValue.h"
#include "data/store/StoreSchema.h"
#include "support/GroupFixture.h"

#include <QTest>

#include <limits>

using namespace vorimo;
using vorimo::test::GroupFixture;

// QTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row.
class TestLocalSnapshot : public QObject {
    Q_OBJECT

private slots:
    void numbers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("real") << QVariant(12.5) << 12.5;
        QTest::newRow("integer") << QVariant(qint64(7)) << 7.0;
        QTest::newRow("text") << QVariant(" 12.5 ") << 12.5;
        // A comma is not a decimal separator here: the whole text is rejected and gives 0, not 12.
        QTest::newRow("not a number") << QVariant("12,5") << 0.0;
        QTest::newRow("missing") << QVariant() << 0.0;
        // NaN and infinity do parse as doubles, yet they must come out as 0: one of them in a sum
        // would spoil the whole total.
        QTest::newRow("text NaN") << QVariant("NaN") << 0.0;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << 0.0;
    }
    void numbers() {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        QCOMPARE(LocalValue::num(value), expected);
    }

    void dates_data() {
        QTest::addColumn<QVariant>("value");
        // An invalid QDateTime in this column stands for an empty optional from LocalValue::date.
        QTest::addColumn<QDateTime>("expected"); // invalid: none
        QTest::newRow("date: local midnight")
            << QVariant("2024-03-05") << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("blank before the time")
            << QVariant("2024-03-05 14:30:00") << QDateTime(QDate(2024, 3, 5), QTime(14, 30));
        QTest::newRow("T before the time")
            << QVariant("2024-03-05T14:30:00") << QDateTime(QDate(2024, 3, 5), QTime(14, 30));
        QTest::newRow("short") << QVariant("2024-3-5") << QDateTime();
        QTest::newRow("day first") << QVariant("05/03/2024") << QDateTime();
        QTest::newRow("no such day") << QVariant("2024-02-30") << QDateTime();
        // The digits would read as 5 March 2024 in compact form, but a number is not taken for a
        // date.
        QTest::newRow("a number") << QVariant(20240305) << QDateTime();
        QTest::newRow("missing") << QVariant() << QDateTime();
    }
    void dates() {
        QFETCH(QVariant, value);
        QFETCH(QDateTime, expected);
        const auto got = LocalValue::date(value);
        // Presence is compared first, so a date that was wrongly accepted or refused fails here,
        // before the value is looked at.
        QCOMPARE(got.has_value(), expected.isValid());
        if (got)
            QCOMPARE(*got, expected);
    }

    void texts() {
        // A missing value becomes the literal word "null" in text(), so callers that must tell it
        // apart from stored text need textOrNull(), checked last.
        QCOMPARE(LocalValue::text(QVariant()), QStringLiteral("null"));
        QCOMPARE(LocalValue::text(QVariant(qint64(42))), QStringLiteral("42"));
        QCOMPARE(LocalValue::text(QVariant(3.0)), QStringLiteral("3.0"));
        // A stored real is text in the one number form: no exponent for a member number.
        QCOMPARE(LocalValue::text(QVariant(100000.0)), QStringLiteral("100000.0"));
        // Qt's default number formatting would give "1e+16"; the digits have to be written out,
        // with ".0" marking a real.
        QCOMPARE(LocalValue::text(QVariant(1e16)), QStringLiteral("10000000000000000.0"));
        QCOMPARE(LocalValue::textOrNull(QVariant()), std::nullopt);
    }

    // A day the target month lacks runs over into the next month, where QDate::addMonths would
    // stop at the month's last day. 31 January 2025 plus one month is "31 February"; February has
    // 28 days, so the 3 left over give 3 March. In leap year 2024 only 2 are left over, giving 2
    // March.
    void monthsOverflow_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("31 Jan, leap year") << QDate(2024, 1, 31) << 1 << QDate(2024, 3, 2);
        QTest::newRow("31 Jan") << QDate(2025, 1, 31) << 1 << QDate(2025, 3, 3);
        QTest::newRow("30 Jan") << QDate(2025, 1, 30) << 1 << QDate(2025, 3, 2);
        QTest::newRow("December") << QDate(2025, 12, 31) << 1 << QDate(2026, 1, 31);
        // 2025 has no 29 February, so the one day left over lands on 1 March.
        QTest::newRow("a year") << QDate(2024, 2, 29) << 12 << QDate(2025, 3, 1);
        QTest::newRow("back into last year") << QDate(2025, 1, 15) << -1 << QDate(2024, 12, 15);
    }
    void monthsOverflow() {
        QFETCH(QDate, from);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(LocalMonths::add(from, months), expected);
    }

    // Rows naming no member (or no loan) take no part; references match in any letter case.
    void memberAndLoanRules() {
        GroupFixture f;
        f.basicGroup();
        f.contribution(QStringLiteral("m001"), 1, 100, QDate(2025, 1, 1));
        f.contribution(QStringLiteral("M999"), 1, 100, QDate(2025, 1, 1));
        // The extra columns override what the fixture would write, so this row has a null member
        // number and is dropped like M999 above.
        f.contribution(QStringLiteral("M001"), 1, 100, QDate(2025, 1, 1),
                       {{QStringLiteral("memberNumber"), QVariant()}});
        f.loan(QStringLiteral("L1"), QStringLiteral("M002"), 1000, 70);
        f.loan(QStringLiteral("L2"), QStringLiteral("GONE"), 1000, 70);
        f.repayment(QStringLiteral("l1"), 10);
        f.repayment(QStringLiteral("L2"), 10); // its loan takes no part, so neither does it
        f.repayment(QStringLiteral("L1"), 10, QDate(2025, 6, 1), {{QStringLiteral("loanCode"), QVariant()}});
        // Both payouts pass false for the flag, so the difference checked below comes from the
        // status text: upper case still counts as scheduled, and a null status does not.
        f.payout(QStringLiteral("M003"), 500, false,
                 {{QStringLiteral("status"), QStringLiteral("SCHEDULED")}});
        f.payout(QStringLiteral("M003"), 500, false, {{QStringLiteral("status"), QVariant()}});
        f.fine(QStringLiteral("nobody"), 100);
        const auto s = LocalSnapshot::load(f.store(), QStringLiteral("admin"), f.clock().now());
        // QCOMPARE leaves the test on failure, so the size checks also guard the indexing that
        // follows them.
        QCOMPARE(s->contributions.size(), 1);
        QCOMPARE(s->contributions[0].memberId, 1);
        QCOMPARE(s->loans.size(), 1);
        QCOMPARE(s->repayments.size(), 1);
        // The repayment was given only a loan code; its member is reached through the loan, L1
        // belonging to M002.
        QCOMPARE(s->repayments[0].memberId, 2);
        QCOMPARE(s->repaid(s->loans[0].id), 10.0);
        QCOMPARE(s->payouts.size(), 2);
        QCOMPARE(s->payouts[0].scheduled, true);
        QCOMPARE(s->payouts[1].scheduled, false);
        QCOMPARE(s->fines.size(), 0);
        QVERIFY(s->loanByCode(QStringLiteral("l1")));
        QVERIFY(!s->loanByCode(QStringLiteral("L2")));
        QCOMPARE(s->memberByNumber(QStringLiteral("m002"))->name, QStringLiteral("Peter Otieno"));
    }

    void rowDefaults() {
        GroupFixture f;
        f.login(QStringLiteral("u"), {QStringLiteral("member")}, QStringLiteral("M001"));
        f.member(QStringLiteral("M001"), QStringLiteral("Jane Doe"),
                 {{QStringLiteral("status"), QVariant()}});
        // With no status stored, the payment date decides: this dated contribution loads as Paid,
        // the undated one after it as Pending. The second also lacks its month, which falls back
        // to 1.
        f.contribution(QStringLiteral("M001"), 1, 100, QDate(2025, 1, 1),
                       {{QStringLiteral("status"), QVariant()}});
        f.contribution(QStringLiteral("M001"), 1, 100, std::nullopt,
                       {{QStringLiteral("status"), QVariant()}, {QStringLiteral("month"), QVariant()}});
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70,
               {{QStringLiteral("status"), QVariant()}});
        // Inserted straight into the store with little more than a code, so that the remaining
        // columns are really absent and the load has to supply the defaults.
        f.store().insert(QStringLiteral("meetings"), {{QStringLiteral("code"), QStringLiteral("MT1")}});
        f.store().insert(QStringLiteral("loanApplications"),
                         {{QStringLiteral("code"), QStringLiteral("LA1")},
                          {QStringLiteral("memberNumber"), QStringLiteral("M001")}});
        const auto s = LocalSnapshot::load(f.store(), QStringLiteral("u"), f.clock().now());
        QCOMPARE(s->members[0].name, QStringLiteral("Jane Doe"));
        QCOMPARE(s->members[0].status, QStringLiteral("Active"));
        QCOMPARE(s->contributions[0].status, QStringLiteral("Paid"));
        QCOMPARE(s->contributions[1].status, QStringLiteral("Pending"));
        QCOMPARE(s->contributions[1].month, 1);
        QCOMPARE(s->loans[0].status, QStringLiteral("Active"));
        QCOMPARE(s->meetings[0].title, QStringLiteral("Meeting"));
        QCOMPARE(s->meetings[0].status, QStringLiteral("Scheduled"));
        QCOMPARE(s->applications[0].status, QStringLiteral("Submitted"));
        QCOMPARE(s->applications[0].months, 1);
        // Unlike the months, a missing interest rate or reducing flag gets no default: it stays
        // empty, so "not given" can still be told from a stored value.
        QCOMPARE(s->applications[0].interestRate, std::nullopt);
        QCOMPARE(s->applications[0].reducing, std::nullopt);
        QCOMPARE(s->myId(), std::optional<qint64>(1));
        QVERIFY(s->loginOf(s->members[0]));
    }

    // A text many rows repeat (a member number, a loan code, a status) is resolved once per load
    // and answers the same for every row that holds it, each spelling on its own.
    void repeatedTextsResolveAlike() {
        GroupFixture f;
        f.basicGroup();
        f.loan(QStringLiteral("L1"), QStringLiteral("M002"), 1000, 70);
        // The spellings alternate so that each comes back after the others were resolved. An
        // answer remembered under a trimmed key would let the two "M001 " rows in and give 6
        // contributions instead of 4.
        for (const char* number : {"m001", "M001", "M001 ", "m001", "M001", "M001 "})
            f.contribution(QString::fromLatin1(number), 1, 100, QDate(2025, 1, 1));
        for (const char* code : {"l1", "L1", "L1", "l1"})
            f.repayment(QString::fromLatin1(code), 10);
        f.repayment(QStringLiteral("L1"), 10, QDate(2025, 6, 1), {{QStringLiteral("loanCode"), 1}});
        const auto s = LocalSnapshot::load(f.store(), QStringLiteral("admin"), f.clock().now());
        QCOMPARE(s->contributions.size(), 4); // "M001 " names no member
        for (const ContributionRow& c : s->contributions) {
            QCOMPARE(c.memberId, 1);
            QCOMPARE(c.status, QStringLiteral("Paid"));
        }
        QCOMPARE(s->repayments.size(), 4); // the number 1 names no loan
        // Four repayments of 10 make 40; had the row with the numeric code been matched to the
        // loan, this would be 50.
        QCOMPARE(s->repaid(s->loans[0].id), 40.0);
        for (const RepaymentRow& r : s->repayments)
            QCOMPARE(r.memberId, 2);
    }

    // One read per table and operation, however many rows the figures need.
    void readsEachTableOnce() {
        GroupFixture f;
        f.basicGroup();
        f.loan(QStringLiteral("L1"), QStringLiteral("M002"), 1000, 70);
        f.repayment(QStringLiteral("L1"), 10);
        // The fixture wrote its rows through its own store, so the counts start with the load
        // itself.
        test::FaultyStore counted(f.store());
        LocalSnapshot::load(counted, QStringLiteral("admin"), f.clock().now());
        for (const QString& table : StoreSchema::tables()) {
            // These two tables must not be read by a load at all. The loop follows the schema, so
            // a table added there fails this test until the load reads it once or it is listed
            // here.
            if (table == QLatin1String("meta") || table == QLatin1String("documentFiles"))
                QCOMPARE(counted.reads(table), 0);
            else
                QCOMPARE(counted.reads(table), 1);
        }
    }
};

// Runs without a GUI application. The .moc include below is needed because a Q_OBJECT class is
// defined in this source file; without it the class's meta-object code would be missing at link
// time.
QTEST_GUILESS_MAIN(TestLocalSnapshot)
#include "TestLocalSnapshot.moc"
