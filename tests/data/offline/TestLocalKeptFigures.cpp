// The figures kept with the rows of a load (the dashboard's sums and lists, every loan's record,
// the payout rounds) answer exactly what a fresh load computes, move with the clock although
// nothing is read again, and are gone with the rows after any kind of write.
#include "data/exchange/Exchange.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/BusyGroupFixture.h"
#include "support/GroupFixture.h"
#include "support/GroupWrite.h"
#include "support/LocalRepoChecks.h"

#include <SQLiteCpp/Database.h>

#include <QTest>

#include <functional>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::GroupFixture;
using vorimo::test::GroupWrite;

namespace {

// What the reads that use kept figures answer, side by side.
struct Answers {
    Dashboard dashboard;
    QList<Loan> loans;
    MemberProfile profile; // M001's: payout rounds and loans
    ChamaPage chama;

    bool operator==(const Answers&) const = default;
};

template <class T> T valueOf(QCoro::Task<T> task) {
    auto result = await(std::move(task));
    if (!result.ok()) {
        QTest::qFail("the read failed", __FILE__, __LINE__);
        return T{};
    }
    return *result.value;
}

Answers answers(LocalChamaRepository& repo) {
    return Answers{valueOf(repo.dashboard()), valueOf(repo.loans(std::nullopt)), valueOf(repo.member(1)),
                   valueOf(repo.chama())};
}

// A repository that has never read the group: everything computed from a new load.
Answers freshAnswers(GroupFixture& f) {
    auto repo = test::repoFor(f, QStringLiteral("treasurer"));
    return answers(repo);
}

double figure(const Dashboard& d, const char* key) {
    return d.figures.values.at(key).get<double>();
}

} // namespace

class TestLocalKeptFigures : public QObject {
    Q_OBJECT

private slots:
    void keptFiguresAnswerAsAFreshLoad() {
        GroupFixture f;
        test::busyGroup(f);
        auto repo = test::repoFor(f, QStringLiteral("treasurer"));
        const Answers first = answers(repo);
        QCOMPARE(answers(repo), first); // from the kept figures
        QCOMPARE(freshAnswers(f), first);
        QCOMPARE(first.dashboard.dueSoon.size(), 3);
        QCOMPARE(first.dashboard.dueSoon.first().code, QStringLiteral("L1"));
        QVERIFY(first.dashboard.dueSoon.first().overdue);
    }

    // Only the rows are kept: a later clock moves overdue states, pending months and the cash
    // flow's last month without a write and without a new load.
    void aLaterClockMovesWhatDependsOnTheTime() {
        GroupFixture f;
        test::busyGroup(f);
        auto repo = test::repoFor(f, QStringLiteral("treasurer"));
        const Answers june = answers(repo);
        QCOMPARE(figure(june.dashboard, "overdueLoans"), 1.0);
        QCOMPARE(figure(june.dashboard, "pendingContributions"), 1.0);
        QCOMPARE(june.dashboard.cashFlow.size(), 6);

        f.clock().set(QDateTime(QDate(2025, 7, 2), QTime(9, 0)));
        const Answers july = answers(repo);
        QCOMPARE(figure(july.dashboard, "overdueLoans"), 3.0); // L2 and L3 fell due
        QCOMPARE(figure(july.dashboard, "pendingContributions"), 2.0);
        QCOMPARE(july.dashboard.cashFlow.size(), 7);
        QVERIFY(july.dashboard.dueSoon.at(1).overdue);
        QCOMPARE(july.dashboard.dueSoon.at(1).statusName, QStringLiteral("Overdue"));
        QCOMPARE(freshAnswers(f), july);
        // The kept records themselves are not moved: back to June, June's answers.
        f.clock().set(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        QCOMPARE(answers(repo), june);
    }

    void everyKindOfWriteDropsTheKeptFigures_data() {
        QTest::addColumn<GroupWrite>("write");
        QTest::newRow("through the repository") << GroupWrite([](GroupFixture&, LocalChamaRepository& repo) {
            ContributionInput input;
            input.memberId = 1;
            input.month = 6;
            input.amount = 700;
            input.paidOn = QDate(2025, 6, 14);
            QVERIFY(await(repo.recordContribution(input)).ok());
        });
        QTest::newRow("through a second connection to the file")
            << GroupWrite([](GroupFixture& f, LocalChamaRepository&) {
                   const auto other = openSqliteStore(f.tenant()).store;
                   other->insert("payouts", Row{{"code", "P-OTHER"},
                                                {"memberNumber", "M001"},
                                                {"month", 4},
                                                {"amount", 800.0},
                                                {"paidOn", "2024-04-30"},
                                                {"status", "Paid"}});
               });
        QTest::newRow("through the second connection's raw SQL")
            << GroupWrite([](GroupFixture& f, LocalChamaRepository&) {
                   SQLite::Database other(f.sqlite().path().toStdString(), SQLite::OPEN_READWRITE);
                   other.exec("UPDATE loans SET status = 'Fully Paid' WHERE code = 'L1'");
               });
        QTest::newRow("an exchange apply") << GroupWrite([](GroupFixture& f, LocalChamaRepository&) {
            Json doc = Exchange::exportDocument(f.store(), f.clock());
            doc["records"]["repayments"].push_back(
                Json::parse(R"({"code": "R-X1", "loanCode": "L1", "amount": 300, "paidOn": "2025-06-02"})"));
            const ApplyResult r = Exchange::apply(f.store(), doc, f.clock());
            QCOMPARE(r.created, 1);
        });
        QTest::newRow("a key rename") << GroupWrite(
            [](GroupFixture& f, LocalChamaRepository&) { f.store().renameKey("loans", "L1", "L9"); });
    }
    void everyKindOfWriteDropsTheKeptFigures() {
        QFETCH(GroupWrite, write);
        GroupFixture f;
        test::busyGroup(f);
        auto repo = test::repoFor(f, QStringLiteral("treasurer"));
        const Answers before = answers(repo);
        QCOMPARE(answers(repo), before); // the kept figures in use
        write(f, repo);
        if (QTest::currentTestFailed())
            return;
        const Answers after = answers(repo);
        QVERIFY(after != before);
        QCOMPARE(after, freshAnswers(f));
    }
};

QTEST_GUILESS_MAIN(TestLocalKeptFigures)
#include "TestLocalKeptFigures.moc"
