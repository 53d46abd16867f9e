/*
 * Checks how the repository takes a loan application from submission through a decision to a loan
 * paid out, and which requests it refuses on the way. A test fills a fresh GroupFixture, mostly by
 * writing rows straight into its store, calls the repository under one login and waits with await.
 * It then reads the rows back through the fixture or lists them through another repository.
 * Repository and fixture share one store and one clock, so rules, rates and date have to be set
 * before the call that depends on them. The slots ending in _data supply the rows of the
 * table-driven tests.
 */
#include "FaultyStore.h"

#include "data/exchange/Exchange.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

#include <limits>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::column;
using vorimo::test::errorOf;
using vorimo::test::expectRefusalOfRow;
using vorimo::test::GroupFixture;
using vorimo::test::refusalColumns;
using vorimo::test::repoFor;
using vorimo::test::RepoOp;

namespace {

// The one-argument form acts as the treasurer, the login that may disburse. Tests about what
// another person may do or see pass that login as a second argument.
LocalChamaRepository repoFor(GroupFixture& f) {
    return test::repoFor(f, QStringLiteral("treasurer"));
}

// An application of M001 for 10,000 over 2 months, "School fees", without a chosen rate.
qint64 application(GroupFixture& f, const QString& code, const QString& status, const Row& extra = {}) {
    // Columns in extra have to win over these defaults: listing() passes an amount of 25,001 and
    // expects that application to be above its limit. The date lies two weeks before the fixture's
    // usual day, 2025-06-15, so a date copied from the application can be told from one taken from
    // the clock.
    Row row{{QStringLiteral("code"), code},
            {QStringLiteral("memberNumber"), QStringLiteral("M001")},
            {QStringLiteral("amount"), 10000.0},
            {QStringLiteral("months"), 2},
            {QStringLiteral("purpose"), QStringLiteral("School fees")},
            {QStringLiteral("appliedOn"), QStringLiteral("2025-06-01")},
            {QStringLiteral("status"), status}};
    // Returns the row's id, which decideApplication and disburseApplication take. Writing the row
    // directly goes past the repository's checks, which is how a test gets an application that is
    // already approved, has an odd status or names no member.
    return f.insert(QStringLiteral("loanApplications"), row, extra);
}

// Leaving rateId out means that no rate was chosen, which is a valid application. The values are
// matched to the input's fields by position, so their order must follow the order of those fields.
LoanApplicationInput applying(double amount, int months, const QString& purpose,
                              std::optional<qint64> rateId = std::nullopt) {
    return LoanApplicationInput{amount, months, purpose, rateId};
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row of the _data slot
// with the same name. Every call builds its own GroupFixture, so ids start afresh and no test
// depends on what another one wrote.
class TestLocalApplications : public QObject {
    Q_OBJECT

private slots:
    // Applications: LA1 (id 1) submitted, LA2 (id 2) approved, LA3 (id 3) "submitted" in lower case.
    void refusals_data() {
        // A row holds the login, the name of an operation, and the code and text of the expected
        // refusal. The name must equal a key of ops in refusals(), letter for letter.
        refusalColumns();
        const QString approvers = QStringLiteral("Only the chairperson or the treasurer can do that.");
        const QString treasurer = QStringLiteral("Only the treasurer can do that.");
        const QString unlinked = QStringLiteral("Your account is not linked to a member.");
        // LA1 is still undecided, so only the login can be the cause of this refusal.
        QTest::newRow("member decides") << "M001"
                                        << "approve" << 403 << approvers;
        QTest::newRow("secretary decides") << "secretary"
                                           << "approve" << 403 << approvers;
        // Application 99 does not exist, yet the answer is 403: the right is checked before the
        // application is looked up. The next row makes the same call as the chair and does get the
        // 404.
        QTest::newRow("right before lookup") << "M001"
                                             << "approve, no application" << 403 << approvers;
        QTest::newRow("decide, no application")
            << "chair"
            << "approve, no application" << 404 << "Application not found.";
        QTest::newRow("decide approved") << "chair"
                                         << "approve approved" << 422 << "LA2 has already been decided.";
        // Statuses are compared with their case. The stored "submitted" is not "Submitted", so LA3
        // counts as decided.
        QTest::newRow("status in another case")
            << "chair"
            << "approve lower case" << 422 << "LA3 has already been decided.";
        // Both the status and the missing reason are wrong here. The expected text fixes the order
        // of the checks: status first, then reason.
        QTest::newRow("decided before reason")
            << "chair"
            << "reject approved, no reason" << 422 << "LA2 has already been decided.";
        QTest::newRow("reject without reason")
            << "chair"
            << "reject, no reason" << 422 << "Give a reason for rejecting.";
        QTest::newRow("reject with blanks") << "chair"
                                            << "reject, blanks" << 422 << "Give a reason for rejecting.";
        // The operation uses LA2, which is approved and could be paid out, so the refusal comes
        // from the login alone. The chair may decide but not disburse.
        QTest::newRow("chair disburses") << "chair"
                                         << "disburse" << 403 << treasurer;
        QTest::newRow("disburse, no application")
            << "treasurer"
            << "disburse, no application" << 404 << "Application not found.";
        QTest::newRow("disburse submitted")
            << "treasurer"
            << "disburse submitted" << 422 << "Approve LA1 before disbursing it.";
        // The amount of zero is wrong too, but the missing link to a member is reported first. The
        // next row sends the same input as M001 and gets as far as the amount.
        QTest::newRow("apply without member") << "secretary"
                                              << "apply zero" << 403 << unlinked;
        QTest::newRow("apply zero") << "M001"
                                    << "apply zero" << 422 << "Enter an amount above zero.";
        // Infinity is greater than zero, so a bare comparison with zero would let it through. The
        // amount has to be finite as well.
        QTest::newRow("apply infinity") << "M001"
                                        << "apply infinity" << 422 << "Enter an amount above zero.";
        QTest::newRow("apply, no months") << "M001"
                                          << "apply, no months" << 422 << "Repay over at least one month.";
        // With no months and an empty purpose, the months are reported, so they are checked first.
        QTest::newRow("months before purpose")
            << "M001"
            << "apply, no months, no purpose" << 422 << "Repay over at least one month.";
        // The purpose has six characters with its blanks and two without them. It is refused
        // because the blanks do not count towards its length.
        QTest::newRow("short purpose") << "M001"
                                       << "apply, short purpose" << 422 << "Say what the loan is for.";
        // Rate 3 exists but is switched off, while rate 9 in the next row does not exist at all.
        // Both get the same answer.
        QTest::newRow("inactive rate")
            << "M001"
            << "apply, inactive rate" << 422 << "Choose one of the group's interest rates.";
        QTest::newRow("unknown rate")
            << "M001"
            << "apply, unknown rate" << 422 << "Choose one of the group's interest rates.";
    }
    void refusals() {
        // Built once and kept for all rows of the table. That works because the lambdas capture
        // nothing: ids and inputs are constants, and the repository comes in as r.
        static const QHash<QString, RepoOp> ops{
            {"approve", [](auto& r) { return errorOf(r.decideApplication(1, true, std::nullopt)); }},
            {"approve, no application",
             [](auto& r) { return errorOf(r.decideApplication(99, true, std::nullopt)); }},
            {"approve approved", [](auto& r) { return errorOf(r.decideApplication(2, true, std::nullopt)); }},
            {"approve lower case",
             [](auto& r) { return errorOf(r.decideApplication(3, true, std::nullopt)); }},
            {"reject approved, no reason",
             [](auto& r) { return errorOf(r.decideApplication(2, false, std::nullopt)); }},
            {"reject, no reason",
             [](auto& r) { return errorOf(r.decideApplication(1, false, std::nullopt)); }},
            {"reject, blanks",
             [](auto& r) { return errorOf(r.decideApplication(1, false, QStringLiteral(" \t "))); }},
            {"disburse", [](auto& r) { return errorOf(r.disburseApplication(2)); }},
            {"disburse, no application", [](auto& r) { return errorOf(r.disburseApplication(99)); }},
            {"disburse submitted", [](auto& r) { return errorOf(r.disburseApplication(1)); }},
            {"apply zero", [](auto& r) { return errorOf(r.applyForLoan(applying(0, 2, "Stock"))); }},
            {"apply infinity",
             [](auto& r) {
                 return errorOf(
                     r.applyForLoan(applying(std::numeric_limits<double>::infinity(), 2, "Stock")));
             }},
            {"apply, no months", [](auto& r) { return errorOf(r.applyForLoan(applying(500, 0, "Stock"))); }},
            {"apply, no months, no purpose",
             [](auto& r) { return errorOf(r.applyForLoan(applying(500, 0, ""))); }},
            {"apply, short purpose",
             [](auto& r) { return errorOf(r.applyForLoan(applying(500, 2, "  ab  "))); }},
            {"apply, inactive rate",
             [](auto& r) { return errorOf(r.applyForLoan(applying(500, 2, "Stock", 3))); }},
            {"apply, unknown rate",
             [](auto& r) { return errorOf(r.applyForLoan(applying(500, 2, "Stock", 9))); }},
        };
        GroupFixture f;
        f.basicGroup();
        // The fields are id, rate, whether it is reducing, and whether it is active, which is true
        // when left out. Only rate 3 is inactive, as "apply, inactive rate" needs.
        f.rates({{1, 0.07, true}, {2, 0.1, false}, {3, 0.05, true, false}});
        // The order of these inserts gives the ids 1, 2 and 3 used in ops, so a further
        // application belongs after them.
        application(f, QStringLiteral("LA1"), QStringLiteral("Submitted"));
        application(f, QStringLiteral("LA2"), QStringLiteral("Approved"));
        application(f, QStringLiteral("LA3"), QStringLiteral("submitted"));
        expectRefusalOfRow(f, ops);
    }

    void deciding() {
        GroupFixture f;
        f.basicGroup();
        application(f, QStringLiteral("LA1"), QStringLiteral("Submitted"));
        application(f, QStringLiteral("LA2"), QStringLiteral("Submitted"));
        QVERIFY(await(repoFor(f, QStringLiteral("chair")).decideApplication(1, true, std::nullopt)).ok());
        // The admin login may decide as well, although the refusal text names only the chairperson
        // and the treasurer.
        QVERIFY(await(repoFor(f, QStringLiteral("admin"))
                          .decideApplication(2, false, QStringLiteral(" No savings ")))
                    .ok());

        const Row approved =
            f.find(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1"));
        QCOMPARE(column(approved, "status"), QStringLiteral("Approved"));
        // Approving without notes leaves the column null rather than storing an empty text.
        QVERIFY(approved.value(QStringLiteral("decisionNotes")).isNull());
        // The time comes from the fixture's clock, not the system's, so it can be compared
        // exactly.
        QCOMPARE(column(approved, "updatedAt"), QStringLiteral("2025-06-15T10:00:00"));
        const Row rejected =
            f.find(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA2"));
        QCOMPARE(column(rejected, "status"), QStringLiteral("Rejected"));
        QCOMPARE(column(rejected, "decisionNotes"), QStringLiteral(" No savings ")); // as given
    }

    // The loan made from an approved application of 10,000 over the given months.
    void disbursing_data() {
        // Interest is the amount times the rate, charged once whatever the months and rounded to a
        // whole number: 10,000 at 0.1 over two months gives 1000, and at 0.0125 over fourteen
        // months 125. The column appliedReducing has no effect in rows without an applied rate.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<qint64>("months");
        QTest::addColumn<QVariant>("appliedRate"); // null: none chosen
        QTest::addColumn<bool>("appliedReducing");
        QTest::addColumn<bool>("penaltyRates"); // whether the group has active penalty rates
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("interest");
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<bool>("reducing");
        // Two months on is 31 February 2026, a day that does not exist. The three days beyond the
        // 28th run on into March, giving 3 March. QDate::addMonths would stop at 28 February
        // instead, so it cannot replace this calculation.
        QTest::newRow("31 December plus two months")
            << QDate(2025, 12, 31) << qint64(2) << QVariant(0.1) << false << true << 0.1 << 1000.0
            << "2026-03-03" << false;
        // February 2024 has 29 days, so only two days run over and the loan falls due on 2 March.
        QTest::newRow("into a leap year") << QDate(2023, 12, 31) << qint64(2) << QVariant(0.1) << false
                                          << true << 0.1 << 1000.0 << "2024-03-02" << false;
        QTest::newRow("31 January plus one") << QDate(2025, 1, 31) << qint64(1) << QVariant(0.07) << true
                                             << true << 0.07 << 700.0 << "2025-03-03" << true;
        // Fourteen months from June 2025 pass one year end and reach August 2026. The 15th exists
        // there, so the day stays.
        QTest::newRow("past a year end") << QDate(2025, 6, 15) << qint64(14) << QVariant(0.0125) << true
                                         << true << 0.0125 << 125.0 << "2026-08-15" << true;
        // 10,000 x 0.00005 is 0.5, which becomes 1. Rounding halves to the nearest even number
        // would give 0.
        QTest::newRow("interest half away from zero")
            << QDate(2025, 6, 15) << qint64(1) << QVariant(0.00005) << false << true << 0.00005 << 1.0
            << "2025-07-15" << false;
        // Without a chosen rate the loan takes an active rate that is not reducing. Rates 2 (0.1)
        // and 3 (0.12) qualify and the later one wins; rate 4 (0.2) is later still but inactive.
        // The interest is 10,000 x 0.12 = 1200.
        QTest::newRow("latest penalty rate") << QDate(2025, 6, 15) << qint64(1) << QVariant() << false << true
                                             << 0.12 << 1200.0 << "2025-07-15" << false;
        // Here the group's only rate is a reducing one, which does not qualify, so
        // initialPenaltyRate from the rules steps in: 10,000 x 0.15 = 1500.
        QTest::newRow("the rules' penalty rate") << QDate(2025, 6, 15) << qint64(1) << QVariant() << false
                                                 << false << 0.15 << 1500.0 << "2025-07-15" << false;
    }
    void disbursing() {
        QFETCH(QDate, today);
        QFETCH(qint64, months);
        QFETCH(QVariant, appliedRate);
        QFETCH(bool, appliedReducing);
        QFETCH(bool, penaltyRates);
        QFETCH(double, rate);
        QFETCH(double, interest);
        QFETCH(QString, dueDate);
        QFETCH(bool, reducing);
        GroupFixture f;
        f.basicGroup();
        f.clock().setToday(today);
        // The group's rates must be replaced, not added to: an active penalty rate left over from
        // basicGroup() would be picked before the one in the rules.
        if (penaltyRates)
            f.rates({{1, 0.07, true}, {2, 0.1, false}, {3, 0.12, false}, {4, 0.2, false, false}});
        else
            f.rates({{1, 0.07, true}});
        f.rules({{"initialPenaltyRate", 0.15}});
        Row extra{{QStringLiteral("months"), months}};
        // Leaving the columns out is what "none chosen" means for a stored application. When a
        // rate is there, disbursing uses it as it stands, even if the group has no such rate, as
        // with 0.0125.
        if (!appliedRate.isNull()) {
            extra.insert(QStringLiteral("interestRate"), appliedRate);
            extra.insert(QStringLiteral("reducing"), appliedReducing);
        }
        const qint64 id = application(f, QStringLiteral("LA1"), QStringLiteral("Approved"), extra);

        QVERIFY(await(repoFor(f).disburseApplication(id)).ok());

        const QList<Row> loans = f.rows(QStringLiteral("loans"));
        QCOMPARE(loans.size(), 1);
        const Row& loan = loans.first();
        const QString code = column(loan, "code");
        QVERIFY(code.startsWith(QStringLiteral("APP-L-")));
        QCOMPARE(column(loan, "memberNumber"), QStringLiteral("M001"));
        QCOMPARE(loan.value(QStringLiteral("amount")).toDouble(), 10000.0);
        QCOMPARE(loan.value(QStringLiteral("interestRate")).toDouble(), rate);
        QCOMPARE(loan.value(QStringLiteral("interest")).toDouble(), interest);
        QCOMPARE(loan.value(QStringLiteral("penaltyFine")).toDouble(), 0.0);
        QCOMPARE(loan.value(QStringLiteral("freshDisbursement")).toDouble(), 10000.0);
        QCOMPARE(loan.value(QStringLiteral("rolledAmount")).toDouble(), 0.0);
        // The loan is issued on the clock's day, not on 2025-06-01, when the application was made,
        // and the due date counts from the same day.
        QCOMPARE(column(loan, "dateIssued"), today.toString(Qt::ISODate));
        QCOMPARE(column(loan, "dueDate"), dueDate);
        QCOMPARE(column(loan, "status"), QStringLiteral("Active"));
        QCOMPARE(loan.value(QStringLiteral("reducing")).toBool(), reducing);
        QCOMPARE(column(loan, "notes"), QStringLiteral("From application LA1: School fees"));
        const Row app =
            f.find(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1"));
        QCOMPARE(column(app, "status"), QStringLiteral("Disbursed"));
        // The application keeps the code of its loan, so the two can be matched later.
        QCOMPARE(column(app, "loanCode"), code);

        // The new loan is an open loan of the member from now on.
        const auto open = await(repoFor(f).loans(QStringLiteral("open")));
        QVERIFY(open.ok());
        QCOMPARE(open.value->size(), 1);
        // The full interest is owed from the first day: at 0.1 the balance starts at 10,000 + 1000
        // = 11,000.
        QCOMPARE(open.value->first().balance, 10000.0 + interest);
        QCOMPARE(open.value->first().memberName, QStringLiteral("Jane Wanjiku Doe"));
    }

    // Loan and application are written together: a failure at either write leaves neither.
    void failedDisbursementWritesNothing_data() {
        QTest::addColumn<int>("failingWrite");
        // The number goes to failWrite(), which counts from the next write. With 1 nothing has
        // been written when the error comes; with 2 one write has already gone through and must be
        // undone.
        QTest::newRow("the loan") << 1;
        QTest::newRow("the application") << 2;
    }
    void failedDisbursementWritesNothing() {
        QFETCH(int, failingWrite);
        GroupFixture f;
        f.basicGroup();
        const qint64 id = application(f, QStringLiteral("LA1"), QStringLiteral("Approved"));
        // Taken after the application is stored, so that the comparison below covers just what the
        // disbursement leaves behind.
        const QVariantMap before = f.contents();
        // Wraps the fixture's own store, so f sees whatever the repository writes. The application
        // above went in directly and does not use up the count of failWrite().
        auto faulty = std::make_shared<test::FaultyStore>(f.store());
        // The counter stops at 0 once it has thrown, so the second attempt below writes normally
        // through the same store.
        faulty->failWrite(failingWrite);
        LocalChamaRepository repo(faulty, QStringLiteral("treasurer"), f.clockPtr());

        const auto outcome = await(repo.disburseApplication(id));
        // The exception thrown inside the store has to arrive as the outcome's error, with its
        // type kept.
        QVERIFY(test::errorAs<StoreError>(outcome));
        QCOMPARE(f.contents(), before);
        QCOMPARE(f.rows(QStringLiteral("loans")).size(), 0);
        QCOMPARE(
            column(f.find(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1")),
                   "status"),
            QStringLiteral("Approved"));
        // Nothing half-done is left in the way of a second attempt.
        QVERIFY(await(repo.disburseApplication(id)).ok());
        // One loan and not two: the failed attempt has left none beside it.
        QCOMPARE(f.rows(QStringLiteral("loans")).size(), 1);
    }

    void applyingForALoan_data() {
        QTest::addColumn<std::optional<qint64>>("rateId");
        QTest::addColumn<QVariant>("storedRate");
        QTest::addColumn<QVariant>("storedReducing");
        // A null storedRate means that the application must be stored without a rate. The ids 1
        // and 2 in the next rows rely on the rates that basicGroup() sets up.
        QTest::newRow("no rate chosen") << std::optional<qint64>() << QVariant() << QVariant();
        QTest::newRow("reducing rate") << std::optional<qint64>(1) << QVariant(0.07) << QVariant(true);
        QTest::newRow("penalty rate") << std::optional<qint64>(2) << QVariant(0.1) << QVariant(false);
    }
    void applyingForALoan() {
        QFETCH(std::optional<qint64>, rateId);
        QFETCH(QVariant, storedRate);
        QFETCH(QVariant, storedReducing);
        GroupFixture f;
        f.basicGroup();
        f.rules({{"loanToSavingsMultiplier", 1}}); // a limit of 0: shown, never enforced
        // M001 has no savings here, so 25,000 is far above the limit, and the application must
        // still be accepted.
        QVERIFY(
            await(repoFor(f, QStringLiteral("M001")).applyForLoan(applying(25000, 3, "  New roof  ", rateId)))
                .ok());

        const QList<Row> rows = f.rows(QStringLiteral("loanApplications"));
        QCOMPARE(rows.size(), 1);
        const Row& row = rows.first();
        QVERIFY(column(row, "code").startsWith(QStringLiteral("APP-LA-")));
        QCOMPARE(column(row, "memberNumber"), QStringLiteral("M001"));
        QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 25000.0);
        QCOMPARE(row.value(QStringLiteral("months")).toInt(), 3);
        // The purpose is stored without its outer blanks, unlike the notes of a decision, which
        // keep theirs.
        QCOMPARE(column(row, "purpose"), QStringLiteral("New roof"));
        QCOMPARE(column(row, "appliedOn"), QStringLiteral("2025-06-15"));
        QCOMPARE(column(row, "status"), QStringLiteral("Submitted"));
        // The application stores the rate itself and its reducing flag, not just the id of the
        // chosen rate. These are the columns that disbursing reads.
        QCOMPARE(row.value(QStringLiteral("interestRate")).isNull(), storedRate.isNull());
        if (!storedRate.isNull()) {
            QCOMPARE(row.value(QStringLiteral("interestRate")).toDouble(), storedRate.toDouble());
            QCOMPARE(row.value(QStringLiteral("reducing")).toBool(), storedReducing.toBool());
        }
        // Listed by the treasurer, although M001 applied: the list is not limited to the caller's
        // own applications.
        const auto listed = await(repoFor(f).applications());
        QVERIFY(listed.ok());
        QCOMPARE(listed.value->first().withinLimit, false);
    }

    void listing() {
        GroupFixture f;
        f.basicGroup();
        f.rules({{"loanToSavingsMultiplier", 3}});
        // Savings of 10,000 and an open loan of 5000 give M001 a limit of 3 x 10,000 - 5000 =
        // 25,000. LA1 asks for exactly that and LA2 for one more, so they test both sides of the
        // limit.
        f.contribution(QStringLiteral("M001"), 1, 10000, QDate(2025, 1, 5));
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 0);
        application(f, QStringLiteral("LA1"), QStringLiteral("Submitted"),
                    {{QStringLiteral("amount"), 25000.0}});
        application(f, QStringLiteral("LA2"), QStringLiteral("Approved"),
                    {{QStringLiteral("amount"), 25001.0}});
        application(f, QStringLiteral("LA3"), QStringLiteral("Rejected"),
                    {{QStringLiteral("memberNumber"), QStringLiteral("M002")},
                     {QStringLiteral("decisionNotes"), QStringLiteral("Too soon")}});
        application(f, QStringLiteral("LA4"), QStringLiteral("Submitted"),
                    {{QStringLiteral("memberNumber"), QStringLiteral("M404")}}); // names no member

        const auto listed = await(repoFor(f, QStringLiteral("M001")).applications());
        QVERIFY(listed.ok());
        const QList<LoanApplication>& a = *listed.value;
        // Four were stored, but LA4 is left out because its member number matches no member. M001
        // does see LA3, which belongs to M002.
        QCOMPARE(a.size(), 3);
        // The four share one appliedOn date, so the date alone cannot order them; the one stored
        // last comes first.
        QCOMPARE(a[0].code, QStringLiteral("LA3")); // newest first
        QCOMPARE(a[0].memberName, QStringLiteral("Peter Otieno"));
        // M002 has no savings, so the limit is 3 x 0 = 0. That is a real limit, which 10,000
        // exceeds, and differs from having none, as tested at the end.
        QCOMPARE(a[0].loanLimit, std::optional<double>(0.0));
        QCOMPARE(a[0].withinLimit, false);
        QCOMPARE(a[0].decisionNotes, std::optional<QString>(QStringLiteral("Too soon")));
        QCOMPARE(a[0].isSubmitted, false);
        QCOMPARE(a[0].isApproved, false);
        QCOMPARE(a[1].code, QStringLiteral("LA2"));
        QCOMPARE(a[1].isApproved, true);
        QCOMPARE(a[1].withinLimit, false); // 25,001 against a limit of 3 x 10,000 - 5,000
        const LoanApplication& first = a[2];
        QCOMPARE(first.memberName, QStringLiteral("Jane Wanjiku Doe"));
        QCOMPARE(first.amount, 25000.0);
        QCOMPARE(first.months, qint64(2));
        QCOMPARE(first.purpose, QStringLiteral("School fees"));
        // The column holds only a date; it is read as midnight of that day.
        QCOMPARE(first.appliedOn, std::optional<QDateTime>(QDateTime(QDate(2025, 6, 1), QTime(0, 0))));
        QCOMPARE(first.statusName, std::optional<QString>(QStringLiteral("Submitted")));
        QCOMPARE(first.memberSavings, 10000.0);
        QCOMPARE(first.memberLoanBalance, 5000.0);
        QCOMPARE(first.loanLimit, std::optional<double>(25000.0));
        QCOMPARE(first.withinLimit, true);
        QCOMPARE(first.isSubmitted, true);

        // Without a multiplier nobody has a limit, and every amount is within it.
        f.rules(Json::object());
        // The list has to be fetched again: the limits in the first result were worked out under
        // the old rules.
        const auto unlimited = await(repoFor(f).applications());
        QVERIFY(unlimited.ok());
        // Index 1 is LA2, which was one above the limit before. With no multiplier the limit is
        // absent rather than 0, since 0 would put every amount above it.
        QCOMPARE(unlimited.value->at(1).loanLimit, std::nullopt);
        QCOMPARE(unlimited.value->at(1).withinLimit, true);
    }

    // Savings of 2,700 in three payments (2699.9999999999995 in binary) and a multiplier of 1.
    void limitIsComparedAtTheCent_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("withinLimit");
        // Compared as plain doubles, 2700 would be above 2699.9999999999995 and wrongly count as
        // over the limit. The next row shows that the rounding does not hide a real cent.
        QTest::newRow("the limit") << 2700.0 << true;
        QTest::newRow("a cent above") << 2700.01 << false;
    }
    void limitIsComparedAtTheCent() {
        QFETCH(double, amount);
        QFETCH(bool, withinLimit);
        GroupFixture f;
        f.basicGroup();
        f.rules({{"loanToSavingsMultiplier", 1}});
        // Keep these amounts and their order: floating-point sums depend on both, and another
        // order could add up to exactly 2700, which would test nothing.
        for (const double paid : {1350.35, 1000.3, 349.35})
            f.contribution(QStringLiteral("M001"), 1, paid, QDate(2025, 1, 5));
        application(f, QStringLiteral("LA1"), QStringLiteral("Submitted"),
                    {{QStringLiteral("amount"), amount}});
        const auto listed = await(repoFor(f).applications());
        QVERIFY(listed.ok());
        QCOMPARE(listed.value->first().withinLimit, withinLimit);
    }
};

// Starts a QCoreApplication, so the tests have an event loop but need no display. The .moc file
// has to be included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalApplications)
#include "TestLocalApplications.moc"
