// A loan's interest and minimum due that are halves of a unit in decimals round away from zero,
// though their binary products land a hair below the half (3000 x 0.0725 is 217.49999999999997).
#include "data/offline/LocalChamaRepository.h"
#include "data/util/Fmt.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::GroupFixture;
using vorimo::test::repoFor;

namespace {

// Amounts at rates whose products are halves: 3000 at 7.25 %, 200 at 28.75 %, 350 at 35 % and
// 50 at 29 %, each a hair below the half in binary; 1000 at 7.25 % is one exactly.
void halfUnitInterestRows() {
    // QFETCH finds a column by its name and type, so both tests that share these rows must fetch
    // exactly these three names as double. The rate is a fraction: 0.0725 stands for 7.25 %.
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("interest");
    QTest::newRow("3000 at 7.25 %") << 3000.0 << 0.0725 << 218.0;
    QTest::newRow("200 at 28.75 %") << 200.0 << 0.2875 << 58.0;
    QTest::newRow("350 at 35 %") << 350.0 << 0.35 << 123.0;
    QTest::newRow("50 at 29 %") << 50.0 << 0.29 << 15.0;
    QTest::newRow("exact in binary") << 1000.0 << 0.0725 << 73.0;
    // 2995 x 0.0725 is 217.1375, clearly under the half, so it must stay at 217. This row fails if
    // rounding is replaced by always going up.
    QTest::newRow("below the half") << 2995.0 << 0.0725 << 217.0;
}

} // namespace

// Each test takes one figure through the repository: interest at disbursal, interest at roll-over
// and the minimum due. Each row builds its own GroupFixture, so no loan carries over to the next.
class TestLocalHalfUnits final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test of the same name without _data and runs that test once
    // per row.
    void disbursedInterestRoundsTheHalfAway_data() { halfUnitInterestRows(); }
    void disbursedInterestRoundsTheHalfAway() {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(double, interest);
        GroupFixture f;
        f.basicGroup();
        // The application goes in already approved, so it can be disbursed at once. One month with
        // reducing off makes the expected interest simply amount x rate.
        f.insert(QStringLiteral("loanApplications"),
                 {{QStringLiteral("code"), QStringLiteral("LA1")},
                  {QStringLiteral("memberNumber"), QStringLiteral("M001")},
                  {QStringLiteral("amount"), amount},
                  {QStringLiteral("months"), 1},
                  {QStringLiteral("purpose"), QStringLiteral("Stock")},
                  {QStringLiteral("appliedOn"), QStringLiteral("2025-06-01")},
                  {QStringLiteral("status"), QStringLiteral("Approved")},
                  {QStringLiteral("interestRate"), rate},
                  {QStringLiteral("reducing"), false}});
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        QVERIFY(await(repo.disburseApplication(1)).ok());
        const QList<Row> loans = f.rows(QStringLiteral("loans"));
        // Exactly one loan must exist, which makes first() the one this disbursal created.
        QCOMPARE(loans.size(), 1);
        QCOMPARE(loans.first().value(QStringLiteral("interest")).toDouble(), interest);
    }

    // A loan missing its minimum rolls over at the penalty rate on its balance, here the amount (a
    // multiple of 5, the roll-over's base).
    void rolledOverInterestRoundsTheHalfAway_data() { halfUnitInterestRows(); }
    void rolledOverInterestRoundsTheHalfAway() {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(double, interest);
        GroupFixture f;
        f.basicGroup();
        // The row's rate is stored as the non-reducing one, which the roll-over charges as
        // penalty. The reducing rate of 0.07 would show if it were taken instead: 3000 x 0.07 is
        // 210, not 218.
        f.rates({{1, 0.07, true}, {2, rate, false}});
        // With no interest on the loan and no repayment made, the balance that rolls over is the
        // whole amount.
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), amount, 0);
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto fresh = await(repo.rollOver(id));
        QVERIFY(fresh.ok());
        QCOMPARE(fresh.value->amount, amount);
        QCOMPARE(fresh.value->interest, interest);
    }

    void minimumDueRoundsTheHalfAway_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("interest");
        QTest::addColumn<double>("minimumRate");
        QTest::addColumn<double>("minimumDue");
        QTest::newRow("750 at 29 %") << 750.0 << 0.0 << 0.29 << 218.0;
        QTest::newRow("50 at 29 % and 1 interest") << 50.0 << 1.0 << 0.29 << 16.0;
        QTest::newRow("350 at 35 % and 3 interest") << 350.0 << 3.0 << 0.35 << 126.0;
        // Here the 70 of interest brings the sum to exactly 287.5, which must still go up to 288.
        QTest::newRow("exact in binary") << 750.0 << 70.0 << 0.29 << 288.0;
        QTest::newRow("below the half") << 749.0 << 0.0 << 0.29 << 217.0;
    }
    void minimumDueRoundsTheHalfAway() {
        QFETCH(double, amount);
        QFETCH(double, interest);
        QFETCH(double, minimumRate);
        QFETCH(double, minimumDue);
        GroupFixture f;
        f.basicGroup();
        f.rules({{"monthlyContribution", 1000}, {"minimumRepaymentRate", minimumRate}});
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), amount, interest);
        // The 10 repaid is less than the smallest minimum in the rows, 16, so the minimum stays
        // unmet and a positive remainder is left: 16 - 10 = 6.
        f.repayment(QStringLiteral("L1"), 10);
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto detail = await(repo.loan(id));
        QVERIFY(detail.ok());
        const Loan& loan = detail.value->loan;
        QCOMPARE(loan.minimumDue, minimumDue);
        QCOMPARE(loan.minimumOutstanding, minimumDue - 10);
        QCOMPARE(loan.metMinimum, false);
        // The product's text in whole units is the figure stored.
        QCOMPARE(Fmt::count(amount * minimumRate + interest), Fmt::count(loan.minimumDue));
    }
};

// The tests need an event loop for the awaited tasks but no GUI. The moc include below must stay,
// since the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestLocalHalfUnits)
#include "TestLocalHalfUnits.moc"
