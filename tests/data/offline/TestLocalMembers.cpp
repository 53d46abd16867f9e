/*
 * Checks what LocalChamaRepository works out about members (savings, debts, loan limit, login and
 * roles), how it searches them, how it orders and records contributions, and how it saves roles. A
 * test starts from basicGroup, whose members M001, M002 and M003 have the ids 1 to 3, adds or
 * alters rows in the store, calls the repository under one login, and compares the returned
 * objects or the rows left behind. Contributions, loans and logins refer to a member by number
 * text, not by id, so several tests change its letter case or leave it empty. Codes such as C1
 * follow the order of insertion.
 */
#include "data/errors/ApiException.h"
#include "data/groups/LocalPasswords.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::errorAs;
using vorimo::test::GroupFixture;
using vorimo::test::repoFor;

namespace {

// Returns the first member with this number. A null QString also finds a number stored as empty
// text, since Qt treats the two as equal.
Member memberNamed(const QList<Member>& members, const QString& number) {
    for (const Member& m : members)
        if (m.memberNumber == number)
            return m;
    // A default Member instead of a crash: a missing member then shows up as a failed comparison
    // in the calling test.
    return {};
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name. The fixture is built anew
// for each row, so ids, codes and row counts start over.
class TestLocalMembers : public QObject {
    Q_OBJECT

private slots:
    // Gives M001 rows that count and rows that must not, then checks the sums. Savings are 4000 +
    // 6000 = 10000, the loan balance is 10000 + 700 - 1000 = 9700, and fines are (500 - 200) + 100
    // = 400.
    void figures() {
        GroupFixture f;
        f.basicGroup();
        f.rules({{"loanToSavingsMultiplier", 3}});
        f.contribution(QStringLiteral("M001"), 1, 4000, QDate(2025, 1, 5));
        // The number is in lower case, and its 6000 must still count for M001. Matched by exact
        // case, the savings would stop at 4000.
        f.contribution(QStringLiteral("m001"), 2, 6000, QDate(2025, 2, 5));
        f.contribution(QStringLiteral("M001"), 3, 5000);                    // pending: counts nothing
        f.contribution(QStringLiteral("M999"), 3, 5000, QDate(2025, 3, 5)); // names no member
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700);
        f.repayment(QStringLiteral("L1"), 1000);
        // No repayment is recorded for L2, so the status alone takes its 5350 out of the balance.
        // The same goes for the rolled-over L3 below.
        f.loan(QStringLiteral("L2"), QStringLiteral("M001"), 5000, 350,
               {{QStringLiteral("status"), QStringLiteral("Fully Paid")}});
        f.loan(QStringLiteral("L3"), QStringLiteral("M001"), 5000, 350,
               {{QStringLiteral("status"), QStringLiteral("Rolled Over")}});
        f.fine(QStringLiteral("M001"), 500, 200);
        f.fine(QStringLiteral("M001"), 100);
        f.payout(QStringLiteral("M001"), 12000);
        f.payout(QStringLiteral("M001"), 12000, true); // scheduled: not received yet

        const auto members =
            await(repoFor(f, QStringLiteral("treasurer")).members(std::nullopt, std::nullopt));
        QVERIFY(members.ok());
        // The contribution of M999 must not make a fourth member appear.
        QCOMPARE(members.value->size(), 3);
        const Member m = members.value->first();
        QCOMPARE(m.fullName, QStringLiteral("Jane Wanjiku Doe"));
        QCOMPARE(m.totalSaved, 10000.0);
        QCOMPARE(m.loanBalance, 9700.0);
        QCOMPARE(m.finesOutstanding, 400.0);
        QCOMPARE(m.chamaTurns, 1);
        QCOMPARE(m.chamaReceived, 12000.0);
        // Comes to -100, so a net position may be negative. The 12000 received as a payout is not
        // part of it.
        QCOMPARE(m.netPosition, 10000.0 - 9700.0 - 400.0);
        // The multiplier applies to savings, and the open balance is then taken off: 3 * 10000 -
        // 9700 = 20300.
        QCOMPARE(m.loanLimit, std::optional<double>(3 * 10000.0 - 9700.0));
        QCOMPARE(m.hasLogin, true);
        // The store holds the user name as plain "M001". The part from the @ on is added when
        // members are listed.
        QCOMPARE(m.userName, std::optional<QString>(QStringLiteral("M001@fixture.chama")));
        QCOMPARE(m.phone, std::optional<QString>(QStringLiteral("0712345678")));
    }

    // The test below gives M001 savings of 10000 and a balance of 25000. A multiplier of 2 gives
    // 20000 - 25000 = -5000, raised to 0, and 3 gives 30000 - 25000 = 5000. A null QVariant stands
    // for no limit, which is not the same as a limit of 0.
    void loanLimit_data() {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QVariant>("limit");
        QTest::newRow("never negative") << 2.0 << QVariant(0.0);
        QTest::newRow("no multiplier, no limit") << 0.0 << QVariant();
        QTest::newRow("negative multiplier, no limit") << -1.0 << QVariant();
        QTest::newRow("room left") << 3.0 << QVariant(5000.0);
    }
    void loanLimit() {
        QFETCH(double, multiplier);
        QFETCH(QVariant, limit);
        GroupFixture f;
        f.basicGroup();
        f.rules({{"loanToSavingsMultiplier", multiplier}});
        f.contribution(QStringLiteral("M001"), 1, 10000, QDate(2025, 1, 5));
        // The last amount is 0, so the balance is exactly 25000.
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 25000, 0);
        const auto members =
            await(repoFor(f, QStringLiteral("treasurer")).members(std::nullopt, std::nullopt));
        QVERIFY(members.ok());
        const Member m = memberNamed(*members.value, QStringLiteral("M001"));
        // Compared first, because the check after it is skipped when there is no limit and would
        // then hide one that is wrongly missing.
        QCOMPARE(m.loanLimit.has_value(), !limit.isNull());
        if (m.loanLimit)
            QCOMPARE(*m.loanLimit, limit.toDouble());
    }

    void loginsAndRoles() {
        GroupFixture f;
        f.basicGroup();
        // This login belongs to M002. Its roles are one comma-separated text, and the flags read
        // from it must not depend on the order of the words.
        f.store().update(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("treasurer"),
                         {{QStringLiteral("role"), QStringLiteral("admin,member,treasurer,secretary")}});
        const auto members = await(repoFor(f, QStringLiteral("M001")).members(std::nullopt, std::nullopt));
        QVERIFY(members.ok());
        const Member peter = memberNamed(*members.value, QStringLiteral("M002"));
        QCOMPARE(peter.roles.treasurer, true);
        QCOMPARE(peter.roles.secretary, true);
        QCOMPARE(peter.roles.administrator, true);
        QCOMPARE(peter.roles.chairperson, false);
        // M003's login names its member in another case: still the member's login.
        f.store().update(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("chair"),
                         {{QStringLiteral("memberNumber"), QStringLiteral("m003")}});
        // Takes away the login but not the member: Jane must stay in the list, without a user
        // name.
        f.store().remove(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("M001"));
        // Read as the administrator, because the login used for the first list has just been
        // removed.
        const auto again = await(repoFor(f, QStringLiteral("admin")).members(std::nullopt, std::nullopt));
        const Member jane = memberNamed(*again.value, QStringLiteral("M001"));
        QCOMPARE(jane.hasLogin, false);
        QCOMPARE(jane.userName, std::nullopt);
        // Roles are kept on the login, so a member without one has none, not even "member".
        QCOMPARE(jane.roles.names(), QStringList());
        QCOMPARE(memberNamed(*again.value, QStringLiteral("M003")).roles.chairperson, true);
    }

    // A missing search text and one of blanks alone both mean no filter. Other text is trimmed
    // first, and case is ignored in names and numbers.
    void search_data() {
        QTest::addColumn<QVariant>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("none") << QVariant() << QStringList{"M001", "M002", "M003"};
        QTest::newRow("blanks only") << QVariant("   ") << QStringList{"M001", "M002", "M003"};
        QTest::newRow("name, any case") << QVariant(" WANJIKU ") << QStringList{"M001"};
        QTest::newRow("number in lower case") << QVariant("m002") << QStringList{"M002"};
        // Finds M002 alone, although M001 is listed with 0712345678: a number starting with 0 is
        // not turned into the +254 form for the comparison.
        QTest::newRow("phone as stored") << QVariant("+2547") << QStringList{"M002"};
        QTest::newRow("phone digits") << QVariant("0712") << QStringList{"M001"};
        QTest::newRow("nobody") << QVariant("zz") << QStringList{};
    }
    void search() {
        QFETCH(QVariant, search);
        QFETCH(QStringList, found);
        GroupFixture f;
        f.basicGroup();
        // The argument "inactive" goes along with every row, and without a search text the full
        // three members still come back, so it does not narrow the list.
        const auto members =
            await(repoFor(f, QStringLiteral("M001"))
                      .members(search.isNull() ? std::nullopt : std::optional(search.toString()),
                               QStringLiteral("inactive")));
        QVERIFY(members.ok());
        QStringList got;
        for (const Member& m : *members.value)
            got << m.memberNumber.value_or(QString());
        QCOMPARE(got, found);
    }

    // Sorts by the raw month number, highest first, and then by the newer row. The year plays no
    // part: C1 of December 2024 comes before C2 of January 2025.
    void contributionsNewestMonthFirst() {
        GroupFixture f;
        f.basicGroup();
        f.contribution(QStringLiteral("M001"), 12, 100, QDate(2024, 12, 5)); // C1
        f.contribution(QStringLiteral("M001"), 1, 100, QDate(2025, 1, 5));   // C2
        f.contribution(QStringLiteral("M002"), 1, 100);                      // C3, pending
        // Shown as "January", but sorted by its raw 0. If the corrected month were sorted instead,
        // C4 would lead the January rows as the newest of them, not end the list.
        f.contribution(QStringLiteral("M002"), 0, 100, QDate(2025, 1, 5));   // C4, month out of range
        // The raw 13 puts C5 ahead of C1, while the name shown is held at "December".
        f.contribution(QStringLiteral("M002"), 13, 100, QDate(2025, 1, 5));  // C5
        const auto list = await(repoFor(f, QStringLiteral("M001")).contributions());
        QVERIFY(list.ok());
        QStringList codes, months;
        for (const Contribution& c : *list.value) {
            codes << c.code.value_or(QString());
            months << c.month.value_or(QString());
        }
        QCOMPARE(codes, (QStringList{"C5", "C1", "C3", "C2", "C4"}));
        QCOMPARE(months, (QStringList{"December", "December", "January", "January", "January"}));
        QCOMPARE(list.value->at(2).isPending, true);
        QCOMPARE(list.value->at(2).memberName, QStringLiteral("Peter Otieno"));
        QCOMPARE(list.value->at(1).isPending, false);
    }

    // A pending row of the month (any year) is completed; otherwise a new paid row is added.
    void recordContribution_data() {
        // The second column is the code of the pending row that must be completed. Empty text
        // means that a new row is expected.
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("completes");
        QTest::newRow("pending month") << 3 << "C2";
        QTest::newRow("pending row of another year") << 4 << "C3";
        // C1 is already paid and must stay as it is, so a second payment for January becomes a row
        // of its own.
        QTest::newRow("month already paid") << 1 << "";
        // The one row for July is pending but belongs to M002. It must not be completed with
        // M001's money.
        QTest::newRow("month without rows") << 7 << "";
    }
    void recordContribution() {
        QFETCH(int, month);
        QFETCH(QString, completes);
        GroupFixture f;
        f.basicGroup();
        // The order of these inserts gives the codes C1 to C4, and the data rows name C2 and C3. A
        // row inserted before them would shift the codes.
        f.contribution(QStringLiteral("M001"), 1, 1000, QDate(2025, 1, 5));
        f.contribution(QStringLiteral("M001"), 3, 1000);
        f.contribution(QStringLiteral("M001"), 4, 1000, std::nullopt,
                       {{QStringLiteral("notes"), QStringLiteral("2023")}});
        f.contribution(QStringLiteral("M002"), 7, 1000); // another member's pending row
        const int before = f.rows(QStringLiteral("contributions")).size();
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        // The leading 1 is the id of M001, while the contribution rows hold the number. The
        // repository has to translate one into the other.
        QVERIFY(await(repo.recordContribution({1, month, 1500, QDate(2025, 6, 12), QStringLiteral("M-Pesa")}))
                    .ok());

        const QList<Row> rows = f.rows(QStringLiteral("contributions"));
        // A new row is appended, so it is the last one in the store.
        const Row row = completes.isEmpty()
                            ? rows.last()
                            : f.find(QStringLiteral("contributions"), QStringLiteral("code"), completes);
        // Completing a pending row must leave the count alone, otherwise the month would stand
        // there twice, once pending and once paid.
        QCOMPARE(rows.size(), completes.isEmpty() ? before + 1 : before);
        if (completes.isEmpty())
            QVERIFY(row.value(QStringLiteral("code")).toString().startsWith(QLatin1String("APP-C-")));
        QCOMPARE(row.value(QStringLiteral("memberNumber")).toString(), QStringLiteral("M001"));
        QCOMPARE(row.value(QStringLiteral("month")).toInt(), month);
        // The amount paid replaces the 1000 of the pending row and is not added to it.
        QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 1500.0);
        QCOMPARE(row.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2025-06-12"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Paid"));
        // For April this also shows that the earlier note "2023" is overwritten.
        QCOMPARE(row.value(QStringLiteral("notes")).toString(), QStringLiteral("M-Pesa"));
        QCOMPARE(row.value(QStringLiteral("updatedAt")).toString(), QStringLiteral("2025-06-15T10:00:00"));
    }

    // The store answers at once, and the operation never waits between its read and its write:
    // the row is there before anyone awaits the task.
    void recordContributionWritesWithoutSuspending() {
        GroupFixture f;
        f.basicGroup();
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        auto task = repo.recordContribution({1, 5, 700, QDate(2025, 6, 12), std::nullopt});
        // Checked before the await: a task that started late or paused before its write would fail
        // here or at the row count below.
        QVERIFY(task.isReady());
        QCOMPARE(f.rows(QStringLiteral("contributions")).size(), 1);
        // The task is moved because await takes it over, so it must not be used afterwards.
        QVERIFY(await(std::move(task)).ok());
    }

    // For each choice of roles, gives the role text that must be stored and the message that must
    // be returned. The message is longer when saving has to create a login.
    void setMemberRoles_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("chairperson");
        QTest::addColumn<bool>("secretary");
        QTest::addColumn<bool>("treasurer");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("message");
        const QString saved = QStringLiteral("Roles saved.");
        QTest::newRow("new login, no roles")
            << "M003" << false << false << false << "member"
            << "Roles saved. M003@fixture.chama can sign in with no password and set one.";
        QTest::newRow("new login, treasurer")
            << "M003" << false << false << true << "member,treasurer"
            << "Roles saved. M003@fixture.chama can sign in with no password and set one.";
        // The three flags cover the officer roles and not the administrator, so "admin" survives
        // with all of them off, while the earlier treasurer role is dropped.
        QTest::newRow("admin stays") << "M001" << false << false << false << "admin,member" << saved;
        QTest::newRow("officer roles replaced")
            << "M001" << true << true << false << "admin,member,chairperson,secretary" << saved;
    }
    void setMemberRoles() {
        QFETCH(QString, member);
        QFETCH(bool, chairperson);
        QFETCH(bool, secretary);
        QFETCH(bool, treasurer);
        QFETCH(QString, role);
        QFETCH(QString, message);
        GroupFixture f;
        f.basicGroup();
        // This is the login of M003. Without it, saving roles for M003 has to create one, which is
        // the case the "new login" rows need.
        f.store().remove(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("chair"));
        // Uneven text, with a capital and stray blanks. It must still be read as separate roles
        // and be written back tidily as "admin,member".
        f.store().update(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("M001"),
                         {{QStringLiteral("role"), QStringLiteral("Treasurer, admin ,member")}});
        // The table gives member numbers but the call wants an id. Two members occur in it, M001
        // with id 1 and M003 with id 3.
        const qint64 id = member == QLatin1String("M001") ? 1 : 3;
        const int users = f.rows(QStringLiteral("users")).size();
        // The flags go in the order chairperson, secretary, treasurer, the same as the columns of
        // the table.
        const auto outcome = await(
            repoFor(f, QStringLiteral("admin")).setMemberRoles(id, {chairperson, secretary, treasurer}));
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, message);
        const Row login = f.find(QStringLiteral("users"), QStringLiteral("memberNumber"), member);
        QCOMPARE(login.value(QStringLiteral("role")).toString(), role);
        if (member == QLatin1String("M003")) {
            QCOMPARE(f.rows(QStringLiteral("users")).size(), users + 1);
            // The new login takes the member number as its user name. The longer form in the
            // message is not what is stored.
            QCOMPARE(login.value(QStringLiteral("userName")).toString(), QStringLiteral("M003"));
            QCOMPARE(login.value(QStringLiteral("displayName")).toString(), QStringLiteral("Amina Yusuf"));
            QCOMPARE(login.value(QStringLiteral("mustChangePassword")).toBool(), true);
            QVERIFY(LocalPasswords::verify(QString(), login.value(QStringLiteral("passwordSalt")).toString(),
                                           login.value(QStringLiteral("passwordHash")).toString()));
        } else {
            // M001 already had a login, so it is changed in place and no second one appears.
            QCOMPARE(f.rows(QStringLiteral("users")).size(), users);
        }
    }

    // The administrator's login has no member number (missing, or stored as empty text); a member
    // whose number is empty is not that login's member, and saving its roles leaves the
    // administrator's alone.
    void emptyMemberNumberMatchesNoLogin_data() {
        QTest::addColumn<QVariant>("adminNumber");
        QTest::newRow("admin without a member number") << QVariant();
        QTest::newRow("admin with an empty member number") << QVariant(QStringLiteral(""));
    }
    void emptyMemberNumberMatchesNoLogin() {
        QFETCH(QVariant, adminNumber);
        GroupFixture f;
        f.basicGroup();
        f.store().update(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("admin"),
                         {{QStringLiteral("memberNumber"), adminNumber}});
        // Inserted after the three members of basicGroup. Its id is kept because the empty number
        // could not identify it in the calls below.
        const qint64 blank = f.member(QStringLiteral(""), QStringLiteral("Nameless Member"));
        LocalChamaRepository repo = repoFor(f, QStringLiteral("admin"));

        const auto listed = await(repo.members(std::nullopt, std::nullopt));
        QVERIFY(listed.ok());
        const Member m = memberNamed(*listed.value, QString());
        QCOMPARE(m.id, blank);
        QCOMPARE(m.hasLogin, false);
        QCOMPARE(m.userName, std::nullopt);
        QCOMPARE(m.roles.administrator, false);

        // Asks for the chairperson role. If the empty number matched the administrator's login,
        // that login's role text would be the one rewritten, so the check after this expects plain
        // "admin".
        test::expectRefusal(
            f, QStringLiteral("admin"),
            [blank](LocalChamaRepository& r) {
                return test::errorOf(r.setMemberRoles(blank, {true, false, false}));
            },
            422, QStringLiteral("Give the member a member number before setting roles."));
        QCOMPARE(f.find(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("admin"))
                     .value(QStringLiteral("role"))
                     .toString(),
                 QStringLiteral("admin"));

        // Nor is the administrator that member.
        const auto summary = await(repo.mySummary());
        // Gives null when the error is of another type, so it has to be verified before its
        // message is read.
        const auto* e = errorAs<ApiException>(summary);
        QVERIFY(e);
        QCOMPARE(e->message(), QStringLiteral("Your account is not linked to a member."));
    }
};

// These tests need an event loop but no window, hence the variant without a GUI.
QTEST_GUILESS_MAIN(TestLocalMembers)
#include "TestLocalMembers.moc"
