// Figures with a third decimal (from a file or the server) are rounded by one rule, half away from
// zero on their decimal form, whether the group computes with them or shows them: a balance is the
// figure its text shows, and a member's loans add up to what their balances show.
#include "data/offline/LocalChamaRepository.h"
#include "data/util/Fmt.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

#include <algorithm>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::GroupFixture;
using vorimo::test::repoFor;

class TestLocalThirdDecimals final : public QObject {
    Q_OBJECT

private slots:
    void loanFiguresAreTheFiguresShown_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("interest");
        QTest::addColumn<double>("repaid");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("balanceText");
        QTest::addColumn<double>("minimumOutstanding");
        // The loan's minimum due is 20 % of the amount plus the interest, to whole units.
        QTest::newRow("half a cent on the amount")
            << 10000.005 << 0.0 << 0.0 << 10000.01 << "KES 10,000.01" << 2000.0;
        QTest::newRow("half a cent carried to a whole") << 9.995 << 0.0 << 0.0 << 10.0 << "KES 10" << 2.0;
        QTest::newRow("half a cent on the interest")
            << 100.0 << 33.675 << 0.0 << 133.68 << "KES 133.68" << 54.0;
        QTest::newRow("half a cent repaid") << 5000.0 << 0.0 << 0.015 << 4999.99 << "KES 4,999.99" << 999.99;
        QTest::newRow("a repayment's half cent in the minimum")
            << 5000.0 << 0.0 << 0.145 << 4999.86 << "KES 4,999.86" << 999.86;
        QTest::newRow("below the half") << 10000.004 << 0.0 << 0.0 << 10000.0 << "KES 10,000" << 2000.0;
        QTest::newRow("exact figures stay") << 1000.01 << 0.0 << 0.0 << 1000.01 << "KES 1,000.01" << 200.0;
        QTest::newRow("exact cents repaid stay")
            << 3000.0 << 210.0 << 1000.3 << 2209.7 << "KES 2,209.70" << 0.0;
    }
    void loanFiguresAreTheFiguresShown() {
        QFETCH(double, amount);
        QFETCH(double, interest);
        QFETCH(double, repaid);
        QFETCH(double, balance);
        QFETCH(QString, balanceText);
        QFETCH(double, minimumOutstanding);
        GroupFixture f;
        f.basicGroup();
        const qint64 first = f.loan(QStringLiteral("L1"), QStringLiteral("M001"), amount, interest);
        f.loan(QStringLiteral("L2"), QStringLiteral("M001"), amount, interest);
        if (repaid > 0) {
            f.repayment(QStringLiteral("L1"), repaid);
            f.repayment(QStringLiteral("L2"), repaid);
        }
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        const auto detail = await(repo.loan(first));
        QVERIFY(detail.ok());
        const Loan& loan = detail.value->loan;
        QCOMPARE(loan.balance, balance);
        QCOMPARE(Fmt::money(loan.balance), balanceText);
        // The stored figures' text is the text of the figures they come from.
        QCOMPARE(Fmt::money(amount + interest - repaid), balanceText);
        QCOMPARE(loan.minimumOutstanding, minimumOutstanding);
        if (!loan.metMinimum)
            QCOMPARE(Fmt::money(loan.minimumOutstanding), Fmt::money(loan.minimumDue - repaid));

        // The member's loans add up to what their balances show.
        const auto members = await(repo.members(std::nullopt, std::nullopt));
        QVERIFY(members.ok());
        const auto jane = std::find_if(members.value->begin(), members.value->end(), [](const Member& m) {
            return m.memberNumber == QLatin1String("M001");
        });
        QVERIFY(jane != members.value->end());
        QCOMPARE(jane->loanBalance, balance + balance);
        QCOMPARE(Fmt::money(jane->loanBalance), Fmt::money(balance + balance));
    }
};

QTEST_GUILESS_MAIN(TestLocalThirdDecimals)
#include "TestLocalThirdDecimals.moc"
