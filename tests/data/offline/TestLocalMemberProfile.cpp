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
        // More repayments and paid payouts, interleaved with other loans' and members' rows and
        // dated out of their store order, so that only the right order passes: repayments of L1
        // and L5 by id (L1 2,000, L5 1,070, then L1 300 in April and L1 200 in January);
        const QString l1 = QStringLiteral("L1");
        f.repayment(l1, 300, QDate(2025, 4, 1));
        f.repayment(QStringLiteral("L2"), 100, QDate(2025, 4, 2));
        f.repayment(l1, 200, QDate(2025, 1, 25));
        // payouts: M001's 1,500 (May 2024), then M002 paid, M001 paid in August, M001 planned, and
        // last M001 paid in April 2024 (round 1 by date).
        const auto paid = [&f](const char* member, double amount, int month, const char* on) {
            f.payout(QString::fromLatin1(member), amount, false,
                     {{QStringLiteral("month"), month}, {QStringLiteral("paidOn"), QString::fromLatin1(on)}});
        };
        paid("M002", 600, 7, "2024-07-31");
        paid("M001", 800, 8, "2024-08-31");
        f.payout(QStringLiteral("M001"), 400, true, {{QStringLiteral("month"), 9}});
        paid("M001", 1200, 4, "2024-04-30");
        const auto profile = await(repoFor(f, QStringLiteral("chair")).member(1));
        QVERIFY(profile.ok());
        const MemberProfile& p = *profile.value;

        QCOMPARE(p.member.fullName, QStringLiteral("Jane Wanjiku Doe"));
        QCOMPARE(p.member.totalSaved, 20000.0);
        QCOMPARE(p.member.loanBalance, 8200.0);
        QCOMPARE(p.member.finesOutstanding, 350.0);
        QCOMPARE(p.member.chamaTurns, qint64(3));
        QCOMPARE(p.member.netPosition, 11450.0);

        // Newest first.
        QStringList months;
        for (const Contribution& c : p.contributions)
            months << c.month.value_or(QString());
        QCOMPARE(months, (QStringList{"February", "January"}));
        QCOMPARE(p.loans.size(), 2);
        QCOMPARE(p.loans[0].code, QStringLiteral("L5"));
        QCOMPARE(p.loans[0].isOpen, false);
        QCOMPARE(p.loans[1].code, QStringLiteral("L1"));
        QCOMPARE(p.loans[1].balance, 8200.0);
        // Highest id first: neither by loan nor by date.
        QStringList repayments;
        for (const Repayment& r : p.repayments)
            repayments << r.loanCode.value_or(QString()) + QLatin1Char(' ') + QString::number(r.amount);
        QCOMPARE(repayments, (QStringList{"L1 200", "L1 300", "L5 1070", "L1 2000"}));
        // Highest id first, paid ones only (the planned ones are not received yet), each with its
        // round by date among all the group's paid payouts.
        QStringList payouts;
        for (const Payout& r : p.payouts)
            payouts << QStringLiteral("%1 round %2 %3")
                           .arg(r.amount)
                           .arg(r.round.value_or(0))
                           .arg(r.month.value_or(QString()));
        QCOMPARE(payouts, (QStringList{"1200 round 1 April", "800 round 4 August", "1500 round 2 May"}));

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
        QCOMPARE(p.applications[0].memberLoanBalance, 8200.0);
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
