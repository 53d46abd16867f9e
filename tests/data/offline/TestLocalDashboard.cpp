/*
 * Checks the dashboard and the personal summary that a LocalChamaRepository works out from the
 * rows of a GroupFixture's store. A test fills the fixture, with busyGroup for totals known
 * beforehand or with basicGroup and rows of its own, opens a repository on it under some login,
 * awaits one read and compares the result. ok() has to hold before the value is read. The amounts
 * expected of busyGroup hang together, so a row added to it can shift several of them at once.
 */
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/BusyGroupFixture.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

#include <cmath>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::expectApiError;
using vorimo::test::GroupFixture;
using vorimo::test::repoFor;

namespace {

// The repository reads the fixture's store, so the fixture must outlive it. The temporary returned
// here lasts to the end of the full expression, which is why the tests await in the same
// statement.
LocalChamaRepository dashboardRepo(GroupFixture& f) {
    return test::repoFor(f, QStringLiteral("treasurer"));
}

// Puts the chart into one string, so that a mismatch shows the months side by side. Money out can
// be worked back: February takes in 10000 while the running cash stays at 20070, so 10000 went
// out. arg() writes a double with six significant digits, so a million would read 1e+06.
QString flow(const QList<CashFlowRow>& rows) {
    QStringList out;
    for (const CashFlowRow& r : rows)
        out << QStringLiteral("%1 %2 %3").arg(r.label).arg(r.moneyIn).arg(r.runningCash);
    return out.join(QStringLiteral(", "));
}

} // namespace

class TestLocalDashboard : public QObject {
    Q_OBJECT

private slots:
    void figures_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        // 40,000 + 5,770 - 18,000 - 400 - 1,500 + 300 - 800: the approved, unpaid claim costs nothing.
        QTest::newRow("cash available") << "trueCashAvailable" << 25370.0;
        // Cash plus what the open loans still owe: 25,370 + 17,000 = 42,370.
        QTest::newRow("net worth") << "groupNetWorth" << 42370.0;
        QTest::newRow("contributions (paid only)") << "totalContributions" << 40000.0;
        QTest::newRow("repaid, whatever the year") << "totalRepaid" << 5770.0;
        QTest::newRow("outstanding (open loans)") << "outstandingBalance" << 17000.0;
        QTest::newRow("payouts (paid only)") << "totalChama" << 1500.0;
        QTest::newRow("fresh principal, open or closed") << "freshPrincipalDisbursed" << 18000.0;
        QTest::newRow("interest, open or closed") << "interestPlusMonthlyFee" << 1770.0;
        QTest::newRow("overdue amount") << "overdueAmount" << 8700.0;
        QTest::newRow("active members") << "activeMembers" << 3.0;
        QTest::newRow("open loans") << "openLoans" << 3.0;
        QTest::newRow("overdue loans") << "overdueLoans" << 1.0;
        QTest::newRow("pending contributions up to this month") << "pendingContributions" << 1.0;
        QTest::newRow("submitted applications") << "pendingLoanApplications" << 2.0;
        QTest::newRow("submitted claims") << "pendingWelfareClaims" << 2.0;
    }
    // Builds the group afresh for each row and looks up one key, which is checked for first, so
    // that a misspelt or dropped one fails here and not inside at().
    void figures() {
        QFETCH(QString, key);
        QFETCH(double, value);
        GroupFixture f;
        test::busyGroup(f);
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        const Json& values = dashboard.value->figures.values;
        QVERIFY(values.contains(key.toStdString()));
        QCOMPARE(values.at(key.toStdString()).get<double>(), value);
    }

    void figureGettersAndPenaltyNames() {
        GroupFixture f;
        test::busyGroup(f);
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        const Figures& figures = dashboard.value->figures;
        // One more than the fifteen keys of figures_data, so a figure added or dropped without
        // touching the tests fails here.
        QCOMPARE(figures.values.size(), size_t(16));
        QCOMPARE(figures.trueCashAvailable(), 25370.0);
        QCOMPARE(figures.openLoans(), qint64(3));
        // Two open penalty-rate loans name their member once; a closed one names nobody.
        QCOMPARE(figures.membersOnPenaltyRate(), QStringList{QStringLiteral("Peter Otieno")});
    }

    // Amounts a store holds from before their bound was checked: a sum that overflows shows as
    // infinite, never as 0 while the savings are still stored.
    void anOverflowingSumIsNeverZero() {
        GroupFixture f;
        test::busyGroup(f);
        // Either amount fits a double, whose largest value is about 1.8e308; their sum of 3.4e308
        // does not and becomes infinity.
        for (const char* code : {"C-HUGE-1", "C-HUGE-2"})
            f.store().insert("contributions", Row{{"code", code},
                                                  {"memberNumber", "M001"},
                                                  {"month", 1},
                                                  {"amount", 1.7e308},
                                                  {"paidOn", "2025-01-20"},
                                                  {"status", "Paid"}});
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        const Figures& figures = dashboard.value->figures;
        // isinf() holds for minus infinity too, hence the check of the sign. Taking finite loans
        // and payouts from infinity leaves infinity, so cash and net worth overflow along with
        // this sum.
        QVERIFY(std::isinf(figures.totalContributions()) && figures.totalContributions() > 0);
        QVERIFY(std::isinf(figures.trueCashAvailable()) && figures.trueCashAvailable() > 0);
        QVERIFY(std::isinf(figures.groupNetWorth()) && figures.groupNetWorth() > 0);
    }

    // Running cash carries over from month to month: April takes in nothing and falls from 32270
    // to 26970, so 5300 went out; May adds 100 and pays out 1500, which leaves 25570. The cash
    // figure is 25370 instead, since it also counts records of other years.
    void cashFlow() {
        GroupFixture f;
        test::busyGroup(f);
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        // The latest year is this one, so the chart ends in June. March takes the contribution for
        // month 3 paid a year early; December's repayments of last year count nowhere; May takes the
        // payout of month 5 whatever its date and nothing of the scheduled ones.
        QCOMPARE(flow(dashboard.value->cashFlow), QStringLiteral("Jan 21070 20070, Feb 10000 20070, "
                                                                 "Mar 12200 32270, Apr 0 26970, "
                                                                 "May 100 25570, Jun 0 25570"));
    }

    // The chart shows the latest year that has records, or 2000 when there are none. It runs to
    // December unless that year is the clock's own, when it stops at the clock's month: an empty
    // group gets four rows on 2 April 2000 but twelve in June 2025.
    void cashFlowYear_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("paidOn"); // of the one contribution, for month 2; invalid: none
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("last");
        QTest::newRow("empty group: twelve months of 2000") << QDate(2025, 6, 15) << QDate() << 12 << 0.0;
        QTest::newRow("empty group in 2000") << QDate(2000, 4, 2) << QDate() << 4 << 0.0;
        QTest::newRow("last year's records") << QDate(2025, 6, 15) << QDate(2024, 2, 3) << 12 << 700.0;
        QTest::newRow("this year's records") << QDate(2025, 3, 1) << QDate(2025, 2, 3) << 3 << 700.0;
    }
    // An invalid paidOn leaves the group without contributions. The 700 for February has to be
    // carried through the later months to show in the last row.
    void cashFlowYear() {
        QFETCH(QDate, today);
        QFETCH(QDate, paidOn);
        QFETCH(int, rows);
        QFETCH(double, last);
        GroupFixture f;
        f.basicGroup();
        f.clock().setToday(today);
        if (paidOn.isValid())
            f.contribution(QStringLiteral("M001"), 2, 700, paidOn);
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        const QList<CashFlowRow>& flow = dashboard.value->cashFlow;
        QCOMPARE(flow.size(), rows);
        QCOMPARE(flow.first().label, QStringLiteral("Jan"));
        // The row count doubles as the number of the last month: 4 rows end in Apr, 12 in Dec.
        QCOMPARE(flow.last().label, QLocale::c().monthName(rows, QLocale::ShortFormat));
        QCOMPARE(flow.last().runningCash, last);
    }

    void lists() {
        GroupFixture f;
        test::busyGroup(f);
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        QStringList due;
        for (const Loan& l : dashboard.value->dueSoon)
            due << l.code;
        QCOMPARE(due, (QStringList{"L1", "L3", "L2"}));
        QCOMPARE(dashboard.value->dueSoon.first().overdue, true);
        QStringList recent;
        for (const Contribution& c : dashboard.value->recentContributions)
            recent << c.memberName + QLatin1Char(' ') + c.month.value_or(QString());
        // The order follows the day of payment, not the month paid for: March stands last because
        // it was paid a year early.
        QCOMPARE(recent, (QStringList{"Jane Wanjiku Doe February", "Peter Otieno January",
                                      "Jane Wanjiku Doe January", "Amina Yusuf March"}));
        const Rotation& r = dashboard.value->rotation;
        QCOMPARE(r.cycle, qint64(1));
        QCOMPARE(r.owed, (QStringList{"Peter Otieno", "Amina Yusuf"}));
    }

    // A group with members but no money gets zeros and empty lists, not an error. The read is made
    // as M001, so the dashboard is open to a login that holds no office.
    void emptyGroup() {
        GroupFixture f;
        f.basicGroup();
        const auto dashboard = await(repoFor(f, QStringLiteral("M001")).dashboard());
        QVERIFY(dashboard.ok());
        const Figures& figures = dashboard.value->figures;
        QCOMPARE(figures.trueCashAvailable(), 0.0);
        QCOMPARE(figures.groupNetWorth(), 0.0);
        QCOMPARE(figures.openLoans(), qint64(0));
        QCOMPARE(figures.activeMembers(), qint64(3));
        QCOMPARE(figures.membersOnPenaltyRate(), QStringList());
        QVERIFY(dashboard.value->dueSoon.isEmpty());
        QVERIFY(dashboard.value->recentContributions.isEmpty());
        QCOMPARE(dashboard.value->rotation.cycle, qint64(1));
    }

    // The six earliest due dates of the open loans; an undated loan comes after every dated one.
    void dueSoonTakesTheSixEarliest() {
        GroupFixture f;
        f.basicGroup();
        // Days of July 2025 for L1 to L8, 0 meaning no due date. By date they run L7, L2, L5, L8,
        // L4, L1, L6. L8 is fully paid and drops out, and the undated L3 comes seventh among the
        // open loans, past the limit of six.
        const int days[] = {20, 3, 0, 11, 7, 25, 1, 9};
        for (int i = 0; i < 8; ++i) {
            const QVariant due =
                days[i] ? QVariant(QStringLiteral("2025-07-%1").arg(days[i], 2, 10, QLatin1Char('0')))
                        : QVariant();
            f.loan(QStringLiteral("L%1").arg(i + 1), QStringLiteral("M001"), 100, 7,
                   {{QStringLiteral("dueDate"), due},
                    {QStringLiteral("status"),
                     i == 7 ? QStringLiteral("Fully Paid") : QStringLiteral("Active")}});
        }
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        QStringList due;
        for (const Loan& l : dashboard.value->dueSoon)
            due << l.code;
        QCOMPARE(due, (QStringList{"L7", "L2", "L5", "L4", "L1", "L6"})); // L3 undated, L8 closed
    }

    // The eight latest payments; payments of one day keep store order.
    void recentTakesTheEightLatest() {
        GroupFixture f;
        f.basicGroup();
        // Contributions 1 to 4 share 1 January, while 5 to 10 are paid on the day of their number.
        // The latest six are 1000 down to 500; of the four that tie, the first two stored, 100 and
        // 200, fill the list.
        for (int i = 1; i <= 10; ++i)
            f.contribution(QStringLiteral("M001"), i, 100 * i, QDate(2025, 1, i <= 4 ? 1 : i));
        // Has no payment date, so it must stay out although its amount is the largest.
        f.contribution(QStringLiteral("M002"), 11, 5000);
        const auto dashboard = await(dashboardRepo(f).dashboard());
        QVERIFY(dashboard.ok());
        QList<double> amounts;
        for (const Contribution& c : dashboard.value->recentContributions)
            amounts << c.amount;
        QCOMPARE(amounts, (QList<double>{1000, 900, 800, 700, 600, 500, 100, 200}));
    }

    // Being owed takes more than having had no turn: Grace has had none either, but she is
    // inactive and so outside the rotation.
    void summary_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("member");
        QTest::addColumn<qint64>("turns");
        QTest::addColumn<bool>("owed");
        QTest::newRow("had a turn") << "M001"
                                    << "Jane Wanjiku Doe" << qint64(1) << false;
        QTest::newRow("still owed") << "treasurer"
                                    << "Peter Otieno" << qint64(0) << true;
        QTest::newRow("inactive member") << "M004"
                                         << "Grace Njeri" << qint64(0) << false;
    }
    void summary() {
        QFETCH(QString, login);
        QFETCH(QString, member);
        QFETCH(qint64, turns);
        QFETCH(bool, owed);
        GroupFixture f;
        test::busyGroup(f);
        const auto summary = await(repoFor(f, login).mySummary());
        QVERIFY(summary.ok());
        QCOMPARE(summary.value->profile.member.fullName, member);
        QCOMPARE(summary.value->cycle, qint64(1));
        QCOMPARE(summary.value->myTurns, turns);
        QCOMPARE(summary.value->isOwed, owed);
        // The first scheduled meeting made, not the earliest dated.
        QVERIFY(summary.value->nextMeeting);
        QCOMPARE(summary.value->nextMeeting->code, std::optional<QString>(QStringLiteral("MT2")));
        QVERIFY(summary.value->rules);
        QCOMPARE(summary.value->rules->monthlyContribution, 1000.0);
        QCOMPARE(summary.value->rules->reducingBalanceRate, 0.07);
    }

    // The profile inside the summary must equal what member() gives for the same person. M001 is
    // member 1, read here as the treasurer, so the two must also agree across logins.
    void summaryOfTheSignedInMember() {
        GroupFixture f;
        test::busyGroup(f);
        const auto summary = await(repoFor(f, QStringLiteral("M001")).mySummary());
        QVERIFY(summary.ok());
        const auto profile = await(dashboardRepo(f).member(1));
        QVERIFY(profile.ok());
        QCOMPARE(summary.value->profile, *profile.value);
    }

    // The secretary's account has no member behind it, so there is nobody to sum up. That is
    // refused, not answered with an empty summary.
    void summaryNeedsAMember() {
        GroupFixture f;
        test::busyGroup(f);
        expectApiError(await(repoFor(f, QStringLiteral("secretary")).mySummary()), 403,
                       QStringLiteral("Your account is not linked to a member."));
    }

    // Having no meeting ahead is a normal answer: the summary succeeds and nextMeeting stays
    // empty.
    void noScheduledMeeting() {
        GroupFixture f;
        f.basicGroup();
        const auto summary = await(repoFor(f, QStringLiteral("M001")).mySummary());
        QVERIFY(summary.ok());
        QCOMPARE(summary.value->nextMeeting, std::nullopt);
        QCOMPARE(summary.value->myTurns, qint64(0));
    }
};

// A QCoreApplication is enough here. The .moc include that follows has to stay, as a Q_OBJECT
// class defined in a .cpp file gets its meta-object from there.
QTEST_GUILESS_MAIN(TestLocalDashboard)
#include "TestLocalDashboard.moc"
