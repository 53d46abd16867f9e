/*
 * Exercises the local repository's loan, interest-rate and rule handling against a small fixture
 * store: reading and listing loans, repaying, rolling over, and saving settings. Each test fills
 * its own GroupFixture, opens a repository for one login, waits for the outcome with await, and
 * compares the returned figures or the rows left in the store. Setup must finish before the
 * repository call, because the expected totals are worked out from the loans and repayments
 * already recorded. Where a call must not change anything, f.contents() is taken just before it
 * and compared afterwards. Two tests put a FaultyStore between repository and fixture, to make a
 * write fail or a field read as NULL.
 */
#include "FaultyStore.h"

#include "data/errors/ApiException.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

#include <cmath>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::errorAs;
using vorimo::test::expectApiError;
using vorimo::test::GroupFixture;
using vorimo::test::repoFor;

namespace {

// The worked loan: 10,000 at 700 interest, 1,000 repaid, minimum repayment rate 0.2.
qint64 workedLoan(GroupFixture& f, const Row& extra = {}) {
    // The returned id is what the repository calls take, while repayments attach by loan code. The
    // extra columns let a caller set a due date, for instance, without changing the worked
    // figures.
    const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700, extra);
    // The order of the two repayments matters: workedFigures expects the 400, recorded second, to
    // come back first.
    f.repayment(QStringLiteral("L1"), 600);
    f.repayment(QStringLiteral("l1"), 400); // loan codes match in any letter case
    return id;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name, which then runs once per row. QFETCH finds a column by name and needs the
// same type as addColumn, so the two must be changed together. No state passes between rows, since
// each run builds a new fixture.
class TestLocalLoans : public QObject {
    Q_OBJECT

private slots:
    // Follows one loan through every derived figure. Payable is 10,000 + 700 = 10,700; the minimum
    // is 10,000 × 0.2 + 700 = 2,700; repaid is 600 + 400 = 1,000. That leaves 1,700 of the minimum
    // and 9,700 of the balance.
    void workedFigures() {
        GroupFixture f;
        f.basicGroup();
        const qint64 id = workedLoan(f);
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto detail = await(repo.loan(id));
        // This check has to precede the dereference of detail.value below; on failure QVERIFY
        // returns from the slot.
        QVERIFY(detail.ok());
        const Loan& l = detail.value->loan;
        QCOMPARE(l.code, QStringLiteral("L1"));
        QCOMPARE(l.memberName, QStringLiteral("Jane Wanjiku Doe"));
        QCOMPARE(l.totalPayable, 10700.0);
        QCOMPARE(l.minimumDue, 2700.0);
        QCOMPARE(l.totalRepaid, 1000.0);
        QCOMPARE(l.minimumOutstanding, 1700.0);
        QCOMPARE(l.metMinimum, false);
        QCOMPARE(l.balance, 9700.0);
        QCOMPARE(l.isOpen, true);
        QCOMPARE(l.onPenaltyRate, false);
        QCOMPARE(l.rateName, std::optional<QString>(QStringLiteral("7% Reducing Balance")));
        QCOMPARE(l.statusName, std::optional<QString>(QStringLiteral("Active")));
        // Repayments newest first, each naming its loan as stored.
        QCOMPARE(detail.value->repayments.size(), 2);
        QCOMPARE(detail.value->repayments[0].amount, 400.0);
        // This repayment was recorded against "l1", yet it reports "L1": the code comes back in
        // the loan's own spelling.
        QCOMPARE(detail.value->repayments[0].loanCode, std::optional<QString>(QStringLiteral("L1")));
    }

    // Interest and minimum dues go to whole units, balances to cents, halves away from zero.
    void rounding_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("interest");
        QTest::addColumn<double>("repaid");
        QTest::addColumn<double>("minimumDue");
        QTest::addColumn<double>("balance");
        // 1025 × 0.2 + 71.5 = 276.5, which goes up to 277. The balance of 1,096.5 already fits in
        // cents and stays.
        QTest::newRow("minimum due half up") << 1025.0 << 71.5 << 0.0 << 277.0 << 1096.5;
        // 100.125 is exact in binary, so this is a true half cent and not float noise; it becomes
        // 100.13. The minimum, 20 + 0.125, drops to 20.
        QTest::newRow("balance half cent up") << 100.0 << 0.125 << 0.0 << 20.0 << 100.13;
        // Paying more than is owed gives a negative balance, not zero. Here 0.125 − 0.25 = −0.125
        // becomes −0.13; rounding by adding a half and taking the floor would give −0.12.
        QTest::newRow("negative balance half away") << 0.0 << 0.125 << 0.25 << 0.0 << -0.13;
    }
    void rounding() {
        QFETCH(double, amount);
        QFETCH(double, interest);
        QFETCH(double, repaid);
        QFETCH(double, minimumDue);
        QFETCH(double, balance);
        GroupFixture f;
        f.basicGroup();
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), amount, interest);
        // A zero in the column means that no repayment row exists at all, not a repayment of zero.
        if (repaid > 0)
            f.repayment(QStringLiteral("L1"), repaid);
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto detail = await(repo.loan(id));
        QVERIFY(detail.ok());
        QCOMPARE(detail.value->loan.minimumDue, minimumDue);
        QCOMPARE(detail.value->loan.balance, balance);
    }

    void overdueFromTheDueDay_data() {
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<QString>("statusName");
        // The fixture's clock stands at 15 June 2025, so this row is the boundary: a loan is
        // overdue on the due day itself, not from the day after.
        QTest::newRow("due today") << "2025-06-15"
                                   << "Active" << true << "Overdue";
        QTest::newRow("due yesterday") << "2025-06-14"
                                       << "Active" << true << "Overdue";
        QTest::newRow("due tomorrow") << "2025-06-16"
                                      << "Active" << false << "Active";
        // Only an open loan can become overdue. A closed one keeps its stored status however old
        // its due date is.
        QTest::newRow("closed past due") << "2025-01-01"
                                         << "Fully Paid" << false << "Fully Paid";
        // A defaulted loan is not reported as overdue either, and its status comes back in the
        // letter case in which it was stored.
        QTest::newRow("defaulted") << "2025-01-01"
                                   << "defaulted" << false << "defaulted";
        // The empty string stands for a missing date; the test turns it into a null value before
        // storing the loan.
        QTest::newRow("no due date") << ""
                                     << "Active" << false << "Active";
    }
    void overdueFromTheDueDay() {
        QFETCH(QString, dueDate);
        QFETCH(QString, status);
        QFETCH(bool, overdue);
        QFETCH(QString, statusName);
        GroupFixture f;
        f.basicGroup();
        const qint64 id =
            f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70,
                   {{QStringLiteral("dueDate"), dueDate.isEmpty() ? QVariant() : QVariant(dueDate)},
                    {QStringLiteral("status"), status}});
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto detail = await(repo.loan(id));
        QVERIFY(detail.ok());
        // The flag and the shown name are checked separately, because "Overdue" is worked out on
        // reading and replaces the stored "Active" only in the result.
        QCOMPARE(detail.value->loan.overdue, overdue);
        QCOMPARE(detail.value->loan.statusName, std::optional<QString>(statusName));
        // The shown status is never stored.
        QCOMPARE(f.find(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))
                     .value(QStringLiteral("status"))
                     .toString(),
                 status);
    }

    void listFilters_data() {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QStringList>("codes");
        // The expected order is the reverse of the order in which the test adds the loans.
        QTest::newRow("all") << QVariant() << QStringList{"L4", "L3", "L2", "L1"};
        QTest::newRow("open") << QVariant("open") << QStringList{"L3", "L1"};
        // L3 appears under "open" as well: overdue loans are a subset of the open ones, not a
        // separate group.
        QTest::newRow("overdue") << QVariant("overdue") << QStringList{"L3"};
        // "Closed" covers both ways of ending used here, Fully Paid for L2 and Rolled Over for L4.
        QTest::newRow("closed") << QVariant("closed") << QStringList{"L4", "L2"};
        // A filter text that is not recognised is ignored, not refused, so a capital letter is
        // enough to bring back the whole list.
        QTest::newRow("exact text only") << QVariant("Open") << QStringList{"L4", "L3", "L2", "L1"};
    }
    void listFilters() {
        QFETCH(QVariant, status);
        QFETCH(QStringList, codes);
        GroupFixture f;
        f.basicGroup();
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70);
        f.loan(QStringLiteral("L2"), QStringLiteral("M001"), 1000, 70,
               {{QStringLiteral("status"), QStringLiteral("Fully Paid")}});
        f.loan(QStringLiteral("L3"), QStringLiteral("M002"), 1000, 70,
               {{QStringLiteral("dueDate"), QStringLiteral("2025-06-01")}});
        f.loan(QStringLiteral("L4"), QStringLiteral("M002"), 1000, 70,
               {{QStringLiteral("status"), QStringLiteral("Rolled Over")}});
        f.loan(QStringLiteral("L5"), QStringLiteral("M999"), 1000, 70); // names no member: never listed
        // Every login may list loans.
        auto repo = repoFor(f, QStringLiteral("M001"));
        // A null column value becomes nullopt, which asks for the list without a filter.
        const auto loans =
            await(repo.loans(status.isNull() ? std::nullopt : std::optional<QString>(status.toString())));
        QVERIFY(loans.ok());
        QStringList got;
        for (const Loan& l : *loans.value)
            got << l.code;
        QCOMPARE(got, codes);
    }

    void memberSeesOnlyOwnLoans_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("loan");
        // A status of 0 marks a row that must succeed; any other value is the expected error
        // status.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("own loan") << "M001"
                                  << "L1" << 0 << "";
        // The message differs from the one for a missing loan: "Not found." when the loan exists
        // but belongs to another member, "Loan not found." when there is none.
        QTest::newRow("another's loan") << "M001"
                                        << "L2" << 404 << "Not found.";
        QTest::newRow("no such loan, member") << "M001"
                                              << "" << 404 << "Loan not found.";
        QTest::newRow("no such loan, officer") << "treasurer"
                                               << "" << 404 << "Loan not found.";
        QTest::newRow("officer sees any") << "chair"
                                          << "L1" << 0 << "";
        // A login that is not tied to a member is not limited to a member's own loans, so it can
        // read L2.
        QTest::newRow("login without member") << "secretary"
                                              << "L2" << 0 << "";
    }
    void memberSeesOnlyOwnLoans() {
        QFETCH(QString, login);
        QFETCH(QString, loan);
        QFETCH(int, status);
        QFETCH(QString, message);
        GroupFixture f;
        f.basicGroup();
        const qint64 l1 = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70);
        const qint64 l2 = f.loan(QStringLiteral("L2"), QStringLiteral("M002"), 1000, 70);
        // An empty code falls through to 999, an id that stands for no loan in this fixture.
        const qint64 id = loan == QLatin1String("L1") ? l1 : loan == QLatin1String("L2") ? l2 : 999;
        auto repo = repoFor(f, login);
        // loan and myLoan must give the same answer for every row. Both calls finish before the
        // loop body starts, because the braced list is built first.
        for (auto outcome : {await(repo.loan(id)), await(repo.myLoan(id))}) {
            if (status == 0) {
                QVERIFY(outcome.ok());
                QCOMPARE(outcome.value->loan.code, loan);
            } else {
                expectApiError(outcome, status, message);
            }
        }
    }

    // Balance 9,700: at most half a cent over is accepted, and a rest of at most half a cent closes.
    void repayTolerance_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("balance");
        // A null string marks the side of a row that does not apply: no refusal for an accepted
        // amount, no status for a refused one. The balance in refused rows is filler and is not
        // compared.
        const QString none;
        const QString zero = QStringLiteral("Enter an amount above zero.");
        // The excess of 0.004 is within half a cent, so the payment is accepted and the balance of
        // −0.004 rounds to zero.
        QTest::newRow("0.004 above") << 9700.004 << none << "Fully Paid" << 0.0;
        // An excess of 0.006 is past the half cent, and the whole payment is refused instead of
        // being cut down to the balance.
        QTest::newRow("0.006 above") << 9700.006 << "That is more than the balance of KES 9,700." << none
                                     << 0.0;
        QTest::newRow("exact") << 9700.0 << none << "Fully Paid" << 0.0;
        // Float noise decides whether the half cent left shows as 0 or 0.01; the closing is what counts.
        QTest::newRow("leaves 0.005") << 9699.995 << none << "Fully Paid" << std::nan("");
        // One full cent is more than the tolerance, so the loan stays active and still owes 0.01.
        QTest::newRow("leaves 0.01") << 9699.99 << none << "Active" << 0.01;
        QTest::newRow("part") << 2000.0 << none << "Active" << 7700.0;
        QTest::newRow("zero") << 0.0 << zero << none << 0.0;
        QTest::newRow("negative") << -5.0 << zero << none << 0.0;
        // NaN makes every ordering comparison false, so a test for "amount <= 0" would let it
        // through. The check has to be one that NaN fails.
        QTest::newRow("not a number") << std::nan("") << zero << none << 0.0;
    }
    void repayTolerance() {
        QFETCH(double, amount);
        QFETCH(QString, refusal);
        QFETCH(QString, status);
        QFETCH(double, balance);
        GroupFixture f;
        f.basicGroup();
        const qint64 id = workedLoan(f);
        // The snapshot comes after the loan is set up and before the call, so that any difference
        // later is the doing of repay.
        const QVariantMap before = f.contents();
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto outcome = await(repo.repay(id, {amount, QDate(2025, 6, 10), QStringLiteral("cash")}));
        if (!refusal.isEmpty()) {
            expectApiError(outcome, 422, refusal);
            QCOMPARE(f.contents(), before);
            return;
        }
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->statusName, std::optional<QString>(status));
        if (!std::isnan(balance))
            QCOMPARE(outcome.value->balance, balance);
        // The total keeps the amount as entered, such as 10,700.004 for the first row. Only the
        // balance is rounded to cents, so rounding the stored repayment would break this line.
        QCOMPARE(outcome.value->totalRepaid, 1000 + amount);
        // The new repayment is taken to be the last row, after the two that workedLoan recorded.
        const Row repayment = f.rows(QStringLiteral("repayments")).last();
        QVERIFY(repayment.value(QStringLiteral("code")).toString().startsWith(QLatin1String("APP-R-")));
        QCOMPARE(repayment.value(QStringLiteral("loanCode")).toString(), QStringLiteral("L1"));
        // paidOn is the caller's date, 10 June, while updatedAt below comes from the fixture's
        // clock, 15 June.
        QCOMPARE(repayment.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2025-06-10"));
        QCOMPARE(repayment.value(QStringLiteral("notes")).toString(), QStringLiteral("cash"));
        QCOMPARE(repayment.value(QStringLiteral("updatedAt")).toString(),
                 QStringLiteral("2025-06-15T10:00:00"));
    }

    void repayOnAClosedLoanIsRefusedFirst() {
        GroupFixture f;
        f.basicGroup();
        const qint64 id = f.loan(QStringLiteral("L9"), QStringLiteral("M001"), 1000, 70,
                                 {{QStringLiteral("status"), QStringLiteral("Rolled Over")}});
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        // An amount of zero would be refused by itself with another message. Getting "not open"
        // shows that the loan's state is tested before the amount.
        expectApiError(await(repo.repay(id, {0, QDate(2025, 6, 10), std::nullopt})), 422,
                       QStringLiteral("L9 is not open."));
        expectApiError(await(repo.rollOver(id)), 422, QStringLiteral("L9 is not open."));
    }

    void rollOverWorkedExample() {
        GroupFixture f;
        f.basicGroup();
        // The due date lies before the clock's 15 June, so the dates below can tell a new loan
        // counted from the old due date from one counted from today.
        const qint64 id = workedLoan(f, {{QStringLiteral("dueDate"), QStringLiteral("2025-05-20")}});
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto outcome = await(repo.rollOver(id));
        QVERIFY(outcome.ok());
        const Loan& fresh = *outcome.value;
        QVERIFY(fresh.code.startsWith(QLatin1String("APP-L-")));
        QCOMPARE(fresh.memberName, QStringLiteral("Jane Wanjiku Doe"));
        // The new principal is what was still owed, 10,700 − 1,000 = 9,700, with the old interest
        // included.
        QCOMPARE(fresh.amount, 9700.0);
        // Only 1,000 of the 2,700 minimum was paid, so the penalty rate of 0.1 applies, and 9,700
        // × 0.1 gives the 970 interest.
        QCOMPARE(fresh.interestRate, 0.1);
        QCOMPARE(fresh.interest, 970.0);
        QCOMPARE(fresh.onPenaltyRate, true);
        QCOMPARE(fresh.statusName, std::optional<QString>(QStringLiteral("Active")));
        // The new loan starts on the day the old one fell due and runs for one month, leaving no
        // gap between the two.
        QCOMPARE(fresh.dateIssued, std::optional<QDateTime>(QDateTime(QDate(2025, 5, 20), QTime(0, 0))));
        QCOMPARE(fresh.dueDate, std::optional<QDateTime>(QDateTime(QDate(2025, 6, 20), QTime(0, 0))));
        QCOMPARE(fresh.notes,
                 std::optional<QString>(QStringLiteral("Base: 9,700 rolled from L1. Missed minimum repayment "
                                                       "(1,000 paid of 2,700 due) - penalty rate.")));
        // The stored row is read as well, because the returned loan is a worked-out view and does
        // not show how the kind, member and time stamp were written.
        const Row stored = f.find(QStringLiteral("loans"), QStringLiteral("code"), fresh.code);
        QCOMPARE(stored.value(QStringLiteral("reducing")).toBool(), false);
        QCOMPARE(stored.value(QStringLiteral("memberNumber")).toString(), QStringLiteral("M001"));
        QCOMPARE(stored.value(QStringLiteral("freshDisbursement")).toDouble(), 0.0);
        QCOMPARE(stored.value(QStringLiteral("updatedAt")).toString(), QStringLiteral("2025-06-15T10:00:00"));

        // The old loan is read again to see the other half of the roll-over: it is closed, and the
        // rolled amount counts against it, 10,700 − 1,000 − 9,700 = 0.
        const auto old = await(repo.loan(id));
        QVERIFY(old.ok());
        QCOMPARE(old.value->loan.statusName, std::optional<QString>(QStringLiteral("Rolled Over")));
        QCOMPARE(old.value->loan.rolledAmount, 9700.0);
        QCOMPARE(old.value->loan.balance, 0.0);
        QCOMPARE(old.value->loan.isOpen, false);
    }

    // The base is the balance raised to a multiple of 5. Each row pays less than the 2,700
    // minimum, so the interest is worked out at the penalty rate of 0.1.
    void rollOverBaseAndInterest_data() {
        QTest::addColumn<double>("repaid");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("interest");
        QTest::newRow("multiple of 5 stays") << 1000.0 << 9700.0 << 970.0;
        // 10,700 − 998.5 = 9,701.5, raised to 9,705. Interest is taken on the raised base, not on
        // the balance.
        QTest::newRow("raised to the next 5") << 998.5 << 9705.0 << 971.0; // 970.5 rounds away from zero
        // One cent above a multiple of 5 is enough: 9,700.01 goes up to 9,705.
        QTest::newRow("cents raise too") << 999.99 << 9705.0 << 971.0;
    }
    void rollOverBaseAndInterest() {
        QFETCH(double, repaid);
        QFETCH(double, base);
        QFETCH(double, interest);
        GroupFixture f;
        f.basicGroup();
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700);
        f.repayment(QStringLiteral("L1"), repaid);
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto outcome = await(repo.rollOver(id));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->amount, base);
        QCOMPARE(outcome.value->interest, interest);
    }

    // Loan 10,000 at 700, minimum 2,700: instalments that add up to the minimum in cents meet it,
    // though their binary sum falls a hair short, and the roll-over takes the reducing rate.
    void minimumMetAtTheCent_data() {
        QTest::addColumn<QList<double>>("instalments");
        QTest::addColumn<bool>("metMinimum");
        QTest::addColumn<double>("minimumOutstanding");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("interest");
        QTest::addColumn<QString>("note");
        const QString met = QStringLiteral("Minimum repayment met - reducing-balance rate.");
        // 10,700 − 2,700 = 8,000, already a multiple of 5, and 8,000 × 0.07 = 560. The two rows
        // that follow must match this one in every column.
        QTest::newRow("one payment") << QList<double>{2700} << true << 0.0 << 8000.0 << 8000.0 << 0.07
                                     << 560.0 << "Base: 8,000 rolled from L1. " + met;
        // Compared directly, 2699.9999999999995 is less than 2,700 and would put the member on the
        // penalty rate, so the minimum has to be judged in cents.
        QTest::newRow("three instalments (2699.9999999999995)")
            << QList<double>{1350.35, 1000.3, 349.35} << true << 0.0 << 8000.0 << 8000.0 << 0.07 << 560.0
            << "Base: 8,000 rolled from L1. " + met;
        QTest::newRow("four instalments (2699.9999999999995)")
            << QList<double>{539.37, 785.79, 613.43, 761.41} << true << 0.0 << 8000.0 << 8000.0 << 0.07
            << 560.0 << "Base: 8,000 rolled from L1. " + met;
        // A real missing cent still counts as missed. The balance of 8,000.01 goes up to 8,005,
        // and 800.5 interest becomes 801. The note gives whole units, so 2,699.99 reads as 2,700
        // in it.
        QTest::newRow("a cent short")
            << QList<double>{1350.35, 1000.3, 349.34} << false << 0.01 << 8000.01 << 8005.0 << 0.1 << 801.0
            << "Base: 8,005 rolled from L1. Missed minimum repayment (2,700 paid "
               "of 2,700 due) - penalty rate.";
    }
    void minimumMetAtTheCent() {
        QFETCH(QList<double>, instalments);
        QFETCH(bool, metMinimum);
        QFETCH(double, minimumOutstanding);
        QFETCH(double, balance);
        QFETCH(double, base);
        QFETCH(double, rate);
        QFETCH(double, interest);
        QFETCH(QString, note);
        GroupFixture f;
        f.basicGroup();
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700);
        // as_const keeps the range loop from detaching the shared list and copying it.
        for (const double amount : std::as_const(instalments))
            f.repayment(QStringLiteral("L1"), amount);
        auto repo = repoFor(f, QStringLiteral("treasurer"));

        // The figures are read before the roll-over, since afterwards the old loan is closed and
        // its balance is zero. They also show that reading and rolling over agree on whether the
        // minimum was met.
        const auto before = await(repo.loan(id));
        QVERIFY(before.ok());
        QCOMPARE(before.value->loan.minimumDue, 2700.0);
        QCOMPARE(before.value->loan.metMinimum, metMinimum);
        QCOMPARE(before.value->loan.minimumOutstanding, minimumOutstanding);
        QCOMPARE(before.value->loan.balance, balance);

        const auto outcome = await(repo.rollOver(id));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->amount, base);
        QCOMPARE(outcome.value->interestRate, rate);
        QCOMPARE(outcome.value->interest, interest);
        QCOMPARE(outcome.value->onPenaltyRate, !metMinimum);
        QCOMPARE(outcome.value->notes, std::optional<QString>(note));
    }
    void rollOverDueDates_data() {
        QTest::addColumn<QVariant>("dueDate");
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QDate>("due");
        // The day of the month is kept and any excess runs into the next month: 31 February in a
        // leap year is two days past the 29th, so 2 March. QDate::addMonths would instead stop at
        // 29 February.
        QTest::newRow("31 Jan, leap year")
            << QVariant("2024-01-31") << QDate(2024, 1, 31) << QDate(2024, 3, 2);
        QTest::newRow("31 Jan") << QVariant("2025-01-31") << QDate(2025, 1, 31) << QDate(2025, 3, 3);
        // April has 30 days, so 31 April becomes 1 May.
        QTest::newRow("31 Mar") << QVariant("2025-03-31") << QDate(2025, 3, 31) << QDate(2025, 5, 1);
        // This due date is still ahead of the clock's June 2025: a loan can be rolled over before
        // it falls due, and the new one then starts in the future.
        QTest::newRow("December") << QVariant("2025-12-15") << QDate(2025, 12, 15) << QDate(2026, 1, 15);
        // Without a due date to continue from, the new loan starts on the clock's current day.
        QTest::newRow("no due date: today") << QVariant() << QDate(2025, 6, 15) << QDate(2025, 7, 15);
    }
    void rollOverDueDates() {
        QFETCH(QVariant, dueDate);
        QFETCH(QDate, issued);
        QFETCH(QDate, due);
        GroupFixture f;
        f.basicGroup();
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70,
                                 {{QStringLiteral("dueDate"), dueDate}});
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto outcome = await(repo.rollOver(id));
        QVERIFY(outcome.ok());
        const Row stored = f.find(QStringLiteral("loans"), QStringLiteral("code"), outcome.value->code);
        // The stored text is compared, which also fixes the format: a plain ISO date with no time
        // part.
        QCOMPARE(stored.value(QStringLiteral("dateIssued")).toString(), issued.toString(Qt::ISODate));
        QCOMPARE(stored.value(QStringLiteral("dueDate")).toString(), due.toString(Qt::ISODate));
    }

    void rollOverMetMinimumTakesTheLastReducingRate() {
        GroupFixture f;
        f.basicGroup();
        // Each entry gives id, rate, whether it is reducing, and optionally whether it is active.
        // Rate 3 is inactive and rate 4 is not reducing, so 0.06 must win as the last one left,
        // although 0.05 comes first and is lower.
        f.rates({{1, 0.05, true}, {2, 0.06, true}, {3, 0.04, true, false}, {4, 0.1, false}});
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700);
        // 3,000 is above the 2,700 minimum, which selects the reducing kind. The rest is 7,700,
        // and 7,700 × 0.06 = 462.
        f.repayment(QStringLiteral("L1"), 3000);
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto outcome = await(repo.rollOver(id));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->amount, 7700.0);
        QCOMPARE(outcome.value->interestRate, 0.06);
        QCOMPARE(outcome.value->interest, 462.0);
        QCOMPARE(outcome.value->onPenaltyRate, false);
        QCOMPARE(outcome.value->notes,
                 std::optional<QString>(QStringLiteral(
                     "Base: 7,700 rolled from L1. Minimum repayment met - reducing-balance rate.")));
    }

    void rollOverRefusals_data() {
        QTest::addColumn<double>("repaid");
        QTest::addColumn<QString>("message");
        // The amount repaid decides which kind of rate is looked for: 3,000 meets the minimum and
        // needs a reducing rate, while 0 misses it and needs a penalty rate.
        QTest::newRow("no reducing rate")
            << 3000.0
            << "There is no active reducing-balance interest rate. Ask the administrator to add one.";
        QTest::newRow("no penalty rate")
            << 0.0 << "There is no active initial / penalty interest rate. Ask the administrator to add one.";
        // The full 10,700 is paid. No rate is active here either, so this message shows that the
        // balance is tested before a rate is looked up.
        QTest::newRow("nothing left") << 10700.0 << "L1 has no outstanding balance to roll over.";
    }
    void rollOverRefusals() {
        QFETCH(double, repaid);
        QFETCH(QString, message);
        GroupFixture f;
        f.basicGroup();
        // Both kinds exist but are switched off, so an inactive rate must count as no rate.
        f.rates({{1, 0.07, true, false}, {2, 0.1, false, false}});
        const qint64 id = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700);
        if (repaid > 0)
            f.repayment(QStringLiteral("L1"), repaid);
        const QVariantMap before = f.contents();
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        expectApiError(await(repo.rollOver(id)), 422, message);
        QCOMPARE(f.contents(), before);
    }

    // A failure between the two writes undoes the first: the store is as it was.
    void failedSecondWriteLeavesTheStoreAsItWas_data() {
        QTest::addColumn<bool>("rollOver");
        QTest::newRow("roll-over") << true;
        QTest::newRow("closing repayment") << false;
    }
    void failedSecondWriteLeavesTheStoreAsItWas() {
        QFETCH(bool, rollOver);
        GroupFixture f;
        f.basicGroup();
        // The open balance is 9,700, which the repayment below pays in full. It has to close the
        // loan, so that the status is written after the repayment.
        const qint64 id = workedLoan(f);
        const QVariantMap before = f.contents();
        test::FaultyStore faulty(f.store());
        // The fixture's own setup went straight to its store, so the count covers only what the
        // repository writes through this wrapper.
        faulty.failWrite(2);
        // The wrapper lives on the stack, so the shared pointer gets a deleter that does nothing.
        // It is declared before the repository and therefore outlives it.
        LocalChamaRepository repo(std::shared_ptr<ChamaStore>(&faulty, [](ChamaStore*) {}),
                                  QStringLiteral("treasurer"), f.clockPtr());
        if (rollOver) {
            const auto outcome = await(repo.rollOver(id));
            // A failing store must surface as StoreError and not as one of the refusals meant for
            // the user.
            QVERIFY(errorAs<StoreError>(outcome));
        } else {
            const auto outcome = await(repo.repay(id, {9700, QDate(2025, 6, 10), std::nullopt}));
            QVERIFY(errorAs<StoreError>(outcome));
        }
        QCOMPARE(f.contents(), before);
        // This repository reads the fixture's store directly, without the wrapper. One open loan
        // means that the old one was not closed and no new one was left behind.
        const auto open = await(repoFor(f, QStringLiteral("treasurer")).loans(QStringLiteral("open")));
        QVERIFY(open.ok());
        QCOMPARE(open.value->size(), 1);
        QCOMPARE(open.value->first().code, QStringLiteral("L1"));
    }

    // A loan whose kind was never stored is reducing when its rate is below the penalty rate.
    void unknownKindFallsBackOnTheRate_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("penalty");
        QTest::newRow("below the penalty rate") << 0.05 << false;
        // The comparison is strict: a rate equal to the penalty rate of 0.1 counts as a penalty
        // rate.
        QTest::newRow("at the penalty rate") << 0.1 << true;
        QTest::newRow("above") << 0.12 << true;
    }
    void unknownKindFallsBackOnTheRate() {
        QFETCH(double, rate);
        QFETCH(bool, penalty);
        GroupFixture f;
        f.basicGroup();
        // Stored true, but read as NULL: the fallback must decide, not the stored flag.
        const qint64 id =
            f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70,
                   {{QStringLiteral("interestRate"), rate}, {QStringLiteral("reducing"), true}});
        test::FaultyStore faulty(f.store());
        // Only this one field of L1 is hidden; the rate is still read as stored, and the fallback
        // needs it.
        faulty.readAsNull(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"),
                          QStringLiteral("reducing"));
        LocalChamaRepository repo(std::shared_ptr<ChamaStore>(&faulty, [](ChamaStore*) {}),
                                  QStringLiteral("treasurer"), f.clockPtr());
        const auto detail = await(repo.loan(id));
        QVERIFY(detail.ok());
        QCOMPARE(detail.value->loan.onPenaltyRate, penalty);
    }

    void saveInterestRate_data() {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("isReducing");
        QTest::addColumn<bool>("isActive");
        QTest::addColumn<int>("status");
        // The column has two uses: the expected stored text when the status is 0, the expected
        // error message otherwise.
        QTest::addColumn<QString>("stored");
        const QString refusal = QStringLiteral("Enter the monthly rate, e.g. 7 for 7%.");
        // 1 is the highest rate allowed. The new id is 6, one above the largest and not one above
        // the last in the list, which is 2. Rate 2 had no isActive and is written back as active.
        QTest::newRow("add: a rate of exactly 1")
            << QVariant() << 1.0 << false << true << 0
            << R"([{"id":5,"rate":0.07,"isReducing":true,"isActive":true},{"id":2,"rate":0.1,"isReducing":false,"isActive":true},{"id":6,"rate":1.0,"isReducing":false,"isActive":true}])";
        QTest::newRow("add inactive is active")
            << QVariant() << 0.08 << true << false << 0
            << R"([{"id":5,"rate":0.07,"isReducing":true,"isActive":true},{"id":2,"rate":0.1,"isReducing":false,"isActive":true},{"id":6,"rate":0.08,"isReducing":true,"isActive":true}])";
        // The call passes isReducing as false, but rate 5 stays reducing: an edit changes the rate
        // and the active flag only. An edit can switch a rate off, while an add cannot.
        QTest::newRow("edit keeps the kind")
            << QVariant(5) << 0.09 << false << false << 0
            << R"([{"id":5,"rate":0.09,"isReducing":true,"isActive":false},{"id":2,"rate":0.1,"isReducing":false,"isActive":true}])";
        QTest::newRow("zero") << QVariant() << 0.0 << true << true << 422 << refusal;
        // The rate is a fraction, so 7% is 0.07 and anything above 1 is refused, as is zero.
        QTest::newRow("above 1") << QVariant() << 1.01 << true << true << 422 << refusal;
        QTest::newRow("not a number") << QVariant() << std::nan("") << true << true << 422 << refusal;
        QTest::newRow("no such rate") << QVariant(99) << 0.05 << true << true << 404 << "Rate not found.";
    }
    void saveInterestRate() {
        QFETCH(QVariant, id);
        QFETCH(double, rate);
        QFETCH(bool, isReducing);
        QFETCH(bool, isActive);
        QFETCH(int, status);
        QFETCH(QString, stored);
        GroupFixture f;
        f.basicGroup();
        // Own names are never written back; ids need not be in order.
        f.store().setMeta(
            QStringLiteral("rates"),
            QStringLiteral(R"([{"id":5,"rate":0.07,"isReducing":true,"isActive":true,"name":"Staff"},)"
                           R"({"id":2,"rate":0.1,"isReducing":false}])"));
        const QVariantMap before = f.contents();
        auto repo = repoFor(f, QStringLiteral("admin"));
        const auto outcome =
            await(repo.saveInterestRate(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()),
                                        {rate, isReducing, isActive}));
        if (status) {
            expectApiError(outcome, status, stored);
            QCOMPARE(f.contents(), before);
            return;
        }
        QVERIFY(outcome.ok());
        // The comparison is on the exact text, so key order and number form count as well: 1.0
        // must not turn into 1.
        QCOMPARE(f.store().meta(QStringLiteral("rates")), std::optional<QString>(stored));
    }

    void updateRules_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        // The starting rules hold initialPenaltyRate, which disappears together with the two rate
        // keys passed in. Changed keys keep their place and new ones go to the end. Due day 31.9
        // passes because its whole part is 31, yet it is stored unrounded.
        QTest::newRow("merge, drop rates, keep unknown keys")
            << R"({"monthlyContribution":1500.0,"contributionDueDay":31.9,"reducingBalanceRate":0.5,"interestRates":[],"motto":"Pamoja"})"
            << ""
            << R"({"monthlyContribution":1500.0,"minimumRepaymentRate":0.2,"contributionDueDay":31.9,"motto":"Pamoja"})";
        // A null neither clears nor overwrites: monthlyContribution stays at 1,000, while lateFee
        // from the same call is saved.
        QTest::newRow("null leaves the stored value")
            << R"({"monthlyContribution":null,"lateFee":50})"
            << ""
            << R"({"monthlyContribution":1000,"minimumRepaymentRate":0.2,"lateFee":50})";
        // The fraction is cut off before the range check, so 0.5 becomes 0 and falls below 1.
        QTest::newRow("due day 0.5 counts as 0") << R"({"contributionDueDay":0.5})"
                                                 << "The due day is a day of the month (1-31)."
                                                 << "";
        QTest::newRow("due day 32") << R"({"contributionDueDay":32})"
                                    << "The due day is a day of the month (1-31)."
                                    << "";
        QTest::newRow("negative contribution") << R"({"monthlyContribution":-1})"
                                               << "The monthly contribution cannot be negative."
                                               << "";
    }
    void updateRules() {
        QFETCH(QString, values);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        GroupFixture f;
        f.basicGroup();
        // These three keys are the state that every row merges into, so the expected texts depend
        // on their order and values.
        f.rules({{"monthlyContribution", 1000}, {"minimumRepaymentRate", 0.2}, {"initialPenaltyRate", 0.3}});
        const QVariantMap before = f.contents();
        auto repo = repoFor(f, QStringLiteral("admin"));
        const auto outcome = await(repo.updateRules(Json::parse(values.toStdString())));
        if (!refusal.isEmpty()) {
            expectApiError(outcome, 422, refusal);
            QCOMPARE(f.contents(), before);
            return;
        }
        QVERIFY(outcome.ok());
        QCOMPARE(f.store().meta(QStringLiteral("rules")), std::optional<QString>(stored));
    }

    void updateRulesWithATextNumberFailsWithoutWriting() {
        GroupFixture f;
        f.basicGroup();
        const QVariantMap before = f.contents();
        auto repo = repoFor(f, QStringLiteral("admin"));
        const auto outcome = await(repo.updateRules(Json{{"contributionDueDay", "25"}}));
        QVERIFY(!outcome.ok());
        // A number given as text is not converted. The call fails, but not with an ApiException,
        // which separates a value of the wrong type from a refused one such as due day 32.
        QVERIFY(!errorAs<ApiException>(outcome));
        QCOMPARE(f.contents(), before);
    }
};

// Generates a main with a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestLocalLoans)
#include "TestLocalLoans.moc"
