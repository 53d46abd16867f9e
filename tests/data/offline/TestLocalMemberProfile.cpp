#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/BusyGroupFixture.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::expectApiError;
using vorimo::test::GroupFixture;
using vorimo::test::repoFor;

class TestLocalMemberProfile : public QObject {
    Q_OBJECT

private slots:
    // Officers see every member; anybody else only the member's own profile.
    void visibility_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("message"); // empty: the profile
        QTest::newRow("treasurer, another member") << "treasurer" << qint64(1) << "";
        QTest::newRow("secretary without a member") << "secretary" << qint64(3) << "";
        QTest::newRow("administrator") << "admin" << qint64(4) << "";
        QTest::newRow("member, own") << "M001" << qint64(1) << "";
        QTest::newRow("member, another") << "M001" << qint64(2) << "Not found.";
        QTest::newRow("member, nobody's id") << "M001" << qint64(99) << "Not found.";
        QTest::newRow("login without member") << "guest" << qint64(1) << "Not found.";
        QTest::newRow("officer, nobody's id") << "chair" << qint64(99) << "Member not found.";
    }
    void visibility() {
        QFETCH(QString, login);
        QFETCH(qint64, id);
        QFETCH(QString, message);
        GroupFixture f;
        test::busyGroup(f);
        f.login(QStringLiteral("guest"), {QStringLiteral("member")});
        const auto profile = await(repoFor(f, login).member(id));
        if (message.isEmpty()) {
            QVERIFY(profile.ok());
            QCOMPARE(profile.value->member.id, id);
            return;
        }
        expectApiError(profile, 404, message);
    }

    void everyList() {
        GroupFixture f;
        test::busyGroup(f);
        const auto profile = await(repoFor(f, QStringLiteral("chair")).member(1));
        QVERIFY(profile.ok());
        const MemberProfile& p = *profile.value;

        QCOMPARE(p.member.fullName, QStringLiteral("Jane Wanjiku Doe"));
        QCOMPARE(p.member.totalSaved, 20000.0);
        QCOMPARE(p.member.loanBalance, 8700.0);
        QCOMPARE(p.member.finesOutstanding, 350.0);
        QCOMPARE(p.member.chamaTurns, qint64(1));
        QCOMPARE(p.member.netPosition, 10950.0);

        // Newest first.
        QStringList months;
        for (const Contribution& c : p.contributions)
            months << c.month.value_or(QString());
        QCOMPARE(months, (QStringList{"February", "January"}));
        QCOMPARE(p.loans.size(), 2);
        QCOMPARE(p.loans[0].code, QStringLiteral("L5"));
        QCOMPARE(p.loans[0].isOpen, false);
        QCOMPARE(p.loans[1].code, QStringLiteral("L1"));
        QCOMPARE(p.loans[1].balance, 8700.0);
        QCOMPARE(p.repayments.size(), 2);
        QCOMPARE(p.repayments[0].loanCode, std::optional<QString>(QStringLiteral("L5")));
        QCOMPARE(p.repayments[0].amount, 1070.0);
        QCOMPARE(p.repayments[1].amount, 2000.0);
        // The scheduled payout is not received yet.
        QCOMPARE(p.payouts.size(), 1);
        QCOMPARE(p.payouts[0].amount, 1500.0);
        QCOMPARE(p.payouts[0].round, std::optional<qint64>(1));
        QCOMPARE(p.payouts[0].month, std::optional<QString>(QStringLiteral("May")));

        // Oldest first.
        QCOMPARE(p.fines.size(), 2);
        QCOMPARE(p.fines[0],
                 (Fine{500, 300, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QStringLiteral("Late")}));
        QCOMPARE(p.fines[1].outstanding, 50.0);
        QCOMPARE(p.fines[1].reason, std::optional<QString>(QStringLiteral("Absent")));
        QCOMPARE(p.welfare.size(), 2);
        QCOMPARE(p.welfare[0].code, std::optional<QString>(QStringLiteral("WC1")));
        QCOMPARE(p.welfare[1].code, std::optional<QString>(QStringLiteral("WC4")));
        QCOMPARE(p.welfare[1].isSubmitted, true);
        QCOMPARE(p.applications.size(), 2);
        QCOMPARE(p.applications[0].code, QStringLiteral("LA1"));
        QCOMPARE(p.applications[1].code, QStringLiteral("LA3"));
        QCOMPARE(p.applications[0].memberSavings, 20000.0);
        QCOMPARE(p.applications[0].memberLoanBalance, 8700.0);
    }

    void quietMember() {
        GroupFixture f;
        test::busyGroup(f);
        const auto profile = await(repoFor(f, QStringLiteral("M004")).member(4));
        QVERIFY(profile.ok());
        const MemberProfile& p = *profile.value;
        QCOMPARE(p.member.fullName, QStringLiteral("Grace Njeri"));
        QVERIFY(p.contributions.isEmpty());
        QVERIFY(p.loans.isEmpty());
        QVERIFY(p.repayments.isEmpty());
        QVERIFY(p.fines.isEmpty());
        QVERIFY(p.payouts.isEmpty());
        QVERIFY(p.welfare.isEmpty());
        QVERIFY(p.applications.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalMemberProfile)
#include "TestLocalMemberProfile.moc"
