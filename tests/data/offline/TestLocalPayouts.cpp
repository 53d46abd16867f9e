/*
 * Tests payouts in the offline repository: who has had a turn, who is owed one, who may save, pay
 * or delete, and what the stored row holds. A test fills a new GroupFixture with three members and
 * some payouts, calls a LocalChamaRepository built over it, then checks the page from chama() or
 * the raw rows of the payouts table. In the table-driven tests a _data slot adds the rows and the
 * slot of the same name runs once per row. Ids and codes follow the order of insertion, so
 * reordering a setup breaks the expected values.
 */
#include "data/exchange/Exchange.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

#include <limits>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::errorOf;
using vorimo::test::expectApiError;
using vorimo::test::expectRefusalOfRow;
using vorimo::test::GroupFixture;
using vorimo::test::refusalColumns;
using vorimo::test::repoFor;
using vorimo::test::RepoOp;

namespace {

// The names basicGroup() gives to M001, M002 and M003, whose ids are 1, 2 and 3. They are compared
// with the page and with refusal messages, so they must match the fixture to the letter.
const QString jane = QStringLiteral("Jane Wanjiku Doe");
const QString peter = QStringLiteral("Peter Otieno");
const QString amina = QStringLiteral("Amina Yusuf");

// Callers use the result as a temporary. That is enough, because it lives to the end of the full
// expression, when await() has already returned. A second repository over the same fixture sees
// what the first one wrote.
LocalChamaRepository payoutsRepo(GroupFixture& f) {
    return test::repoFor(f, QStringLiteral("treasurer"));
}

// "M001 M001 *M002": two paid payouts of M001 and one scheduled of M002.
void addPayouts(GroupFixture& f, const QString& spec) {
    // Empty parts are skipped so that an empty spec adds no payout; a plain split of "" gives one
    // empty entry, which would ask for a payout of a member without a number.
    for (const QString& entry : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool scheduled = entry.startsWith(QLatin1Char('*'));
        // The star is cut off before the member is looked up, so "*M002" is a scheduled payout of
        // M002. The amount is 1000 for each entry, and the total of 5700 further down counts on
        // it.
        f.payout(scheduled ? entry.mid(1) : entry, 1000, scheduled);
    }
}

// Writes straight to the store and past the repository, so no login or right is involved and the
// text can be freely chosen, such as "Left" or "ACTIVE".
void setStatus(GroupFixture& f, const QString& memberNumber, const QString& status) {
    f.store().update(QStringLiteral("members"), QStringLiteral("memberNumber"), memberNumber,
                     {{QStringLiteral("status"), status}});
}

// A group of three active members who have had 2, 2 and 1 turns: Amina is owed.
void twoTwoOne(GroupFixture& f) {
    // The five payouts become CH1 to CH5, so the next one a test adds on top is CH6.
    f.basicGroup();
    addPayouts(f, QStringLiteral("M001 M002 M001 M002 M003"));
}

// A valid input unless the caller passes a bad member or amount. The fields scheduled and force
// keep their defaults, which means a paid payout that is turn-checked. The June date is where the
// stored month 6 comes from.
PayoutInput paidTo(qint64 memberId, double amount = 5000) {
    PayoutInput in;
    in.memberId = memberId;
    in.amount = amount;
    in.serviceFee = 50;
    in.paidOn = QDate(2025, 6, 10);
    return in;
}

} // namespace

// Each test run, and so each row of a table, builds its own GroupFixture. The slots share no data
// and can run alone or in a different order.
class TestLocalPayouts : public QObject {
    Q_OBJECT

private slots:
    // A turn is a paid payout of an active member. The cycle is the lowest count plus one: 2 2 1
    // gives 1 + 1 = 2, and 1 1 1 also gives 2. Members behind the others are owed, so with even
    // counts the list is empty.
    void rotation_data() {
        QTest::addColumn<QString>("payouts");
        QTest::addColumn<QStringList>("inactive");
        QTest::addColumn<QString>("turns"); // of the active members, in store order
        QTest::addColumn<qint64>("cycle");
        QTest::addColumn<QStringList>("owed");
        QTest::newRow("nobody paid yet") << "" << QStringList() << "0 0 0" << qint64(1) << QStringList();
        QTest::newRow("even turns") << "M001 M002 M003" << QStringList() << "1 1 1" << qint64(2)
                                    << QStringList();
        QTest::newRow("2, 2, 1") << "M001 M002 M001 M002 M003" << QStringList() << "2 2 1" << qint64(2)
                                 << QStringList{amina};
        QTest::newRow("one ahead of two")
            << "M001" << QStringList() << "1 0 0" << qint64(1) << QStringList{peter, amina};
        // A planned payout leaves the count of M002 at 0, so that member is still owed although a
        // date may already be agreed.
        QTest::newRow("scheduled is no turn")
            << "M001 *M002 M003" << QStringList() << "1 0 1" << qint64(1) << QStringList{peter};
        // M003 has the most turns but is left out, so only M001 with 1 and M002 with 0 are
        // compared.
        QTest::newRow("inactive members stand aside")
            << "M003 M003 M001" << QStringList{QStringLiteral("M003")} << "1 0" << qint64(1)
            << QStringList{peter};
        QTest::newRow("another member inactive")
            << "M001" << QStringList{QStringLiteral("M002")} << "1 0" << qint64(1) << QStringList{amina};
        // Without active members there is no lowest count to add one to; the cycle is then 1 and
        // nobody is owed.
        QTest::newRow("no active member")
            << "M001" << QStringList{"M001", "M002", "M003"} << "" << qint64(1) << QStringList();
    }
    void rotation() {
        QFETCH(QString, payouts);
        QFETCH(QStringList, inactive);
        QFETCH(QString, turns);
        QFETCH(qint64, cycle);
        QFETCH(QStringList, owed);
        GroupFixture f;
        f.basicGroup();
        // This has to come before the loop, which may make M002 inactive. The other way round, the
        // row "another member inactive" would find M002 active again.
        setStatus(f, QStringLiteral("M002"), QStringLiteral("ACTIVE")); // any letter case is active
        for (const QString& number : inactive)
            setStatus(f, number, QStringLiteral("Inactive"));
        addPayouts(f, payouts);

        // An ordinary member reads the page here: seeing the rotation takes no office, unlike
        // changing payouts.
        const auto page = await(repoFor(f, QStringLiteral("M001")).chama());
        QVERIFY(page.ok());
        const Rotation& r = page.value->rotation;
        QStringList counted;
        for (const RotationMember& m : r.members) {
            counted << QString::number(m.turns);
            // The flag on a member and the list of names say the same thing twice, so both are
            // held against the one expected list.
            QCOMPARE(m.isOwed, owed.contains(m.memberName));
        }
        QCOMPARE(counted.join(QLatin1Char(' ')), turns);
        QCOMPARE(r.cycle, cycle);
        QCOMPARE(r.owed, owed);
    }

    // A new paid payout for a member who is ahead is refused with 409 naming who is still owed;
    // scheduling it, forcing it or paying the owed member goes through.
    void turnCheck_data() {
        QTest::addColumn<QString>("payouts");
        QTest::addColumn<qint64>("memberId");
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("message"); // empty: saved
        // The names of the owed members follow this text in store order, separated by commas and
        // closed with a full stop.
        const QString ahead = QStringLiteral(" has already had more turns than others. Still owed a turn: ");
        QTest::newRow("ahead") << "M001 M002 M001 M002 M003" << qint64(1) << false << false
                               << jane + ahead + amina + QLatin1Char('.');
        QTest::newRow("two owed") << "M001" << qint64(1) << false << false
                                  << jane + ahead + peter + QStringLiteral(", ") + amina + QLatin1Char('.');
        QTest::newRow("scheduled") << "M001 M002 M001 M002 M003" << qint64(1) << true << false << "";
        // M002 has two turns against one of M003 and would be refused just like M001; only force
        // lets the payout through.
        QTest::newRow("forced") << "M001 M002 M001 M002 M003" << qint64(2) << false << true << "";
        QTest::newRow("the owed member") << "M001 M002 M001 M002 M003" << qint64(3) << false << false << "";
        // At 1 1 1 nobody is behind, so M001 may open the next cycle without force.
        QTest::newRow("nobody owed") << "M001 M002 M003" << qint64(1) << false << false << "";
    }
    void turnCheck() {
        QFETCH(QString, payouts);
        QFETCH(qint64, memberId);
        QFETCH(bool, scheduled);
        QFETCH(bool, force);
        QFETCH(QString, message);
        GroupFixture f;
        f.basicGroup();
        addPayouts(f, payouts);
        // Taken after the setup and before the save, so that a refusal which had already written
        // something shows up as a difference at the end.
        const QVariantMap before = f.contents();
        PayoutInput in = paidTo(memberId);
        in.scheduled = scheduled;
        in.force = force;

        const auto saved = await(payoutsRepo(f).savePayout(std::nullopt, in));
        if (message.isEmpty()) {
            QVERIFY(saved.ok());
            // One row more than the spec has entries, for example five and then six. The plain
            // split counts correctly because no spec in this table is empty.
            QCOMPARE(f.rows(QStringLiteral("payouts")).size(), payouts.split(QLatin1Char(' ')).size() + 1);
            return;
        }
        expectApiError(saved, 409, message);
        QCOMPARE(f.contents(), before);
    }

    void inactiveMemberIsNeverHeldBack() {
        GroupFixture f;
        twoTwoOne(f);
        // While active, M001 with two turns would get a 409. The new status takes the member out
        // of the comparison, so the save passes without force.
        setStatus(f, QStringLiteral("M001"), QStringLiteral("Left"));
        QVERIFY(await(payoutsRepo(f).savePayout(std::nullopt, paidTo(1, 700))).ok());

        const auto page = await(payoutsRepo(f).chama());
        QVERIFY(page.ok());
        // Listed and counted in the totals, but nobody's turn.
        QCOMPARE(page.value->payouts.first().memberName, jane);
        // Five payouts of 1000 from the setup plus this one of 700. The service fee of 50 is not
        // taken off.
        QCOMPARE(page.value->netPaid, 5700.0);
        QCOMPARE(page.value->rotation.members.size(), 2);
        QCOMPARE(page.value->rotation.owed, QStringList{amina});
    }

    // The rows pin the order of the checks: right, amount, member, payout. Operations that are
    // wrong in two ways show it, as the answer must be about the earlier check. A chair who saves
    // zero for an unknown member hears about the right, a treasurer about the amount.
    void refusals_data() {
        refusalColumns();
        const QString treasurer = QStringLiteral("Only the treasurer can do that.");
        QTest::newRow("chair saves") << "chair"
                                     << "save" << 403 << treasurer;
        QTest::newRow("secretary pays") << "secretary"
                                        << "pay" << 403 << treasurer;
        QTest::newRow("member deletes") << "M001"
                                        << "delete scheduled" << 403 << treasurer;
        QTest::newRow("right before amount") << "chair"
                                             << "save zero, no member" << 403 << treasurer;
        QTest::newRow("amount before member")
            << "treasurer"
            << "save zero, no member" << 422 << "Enter an amount above zero.";
        QTest::newRow("negative amount") << "treasurer"
                                         << "save negative" << 422 << "Enter an amount above zero.";
        // NaN compares false with everything, so a check for "amount <= 0" would let it pass. The
        // rule has to be that the amount is above zero.
        QTest::newRow("amount not a number") << "treasurer"
                                             << "save NaN" << 422 << "Enter an amount above zero.";
        QTest::newRow("no member") << "treasurer"
                                   << "save, no member" << 404 << "Member not found.";
        QTest::newRow("member before payout") << "treasurer"
                                              << "edit, no member" << 404 << "Member not found.";
        QTest::newRow("edit, no payout") << "treasurer"
                                         << "edit, no payout" << 404 << "Payout not found.";
        QTest::newRow("pay, no payout") << "treasurer"
                                        << "pay, no payout" << 404 << "Payout not found.";
        QTest::newRow("delete, no payout") << "treasurer"
                                           << "delete, no payout" << 404 << "Payout not found.";
        QTest::newRow("pay twice") << "treasurer"
                                   << "pay paid" << 422 << "CH1 is already paid.";
        // A paid payout may be deleted only if its code was made on the device, and CH1 is not
        // such a code. The allowed cases are in deleting().
        QTest::newRow("server's payout")
            << "treasurer"
            << "delete paid" << 422 << "CH1 is on the server's books - delete it there, then sync.";
    }
    void refusals() {
        // The ids belong to the setup below: payout 1 is paid, payout 2 is scheduled, and 99 is
        // neither a member nor a payout. Member 3 has had no turn, so the turn check has no reason
        // to answer in place of the expected refusal.
        static const QHash<QString, RepoOp> ops{
            {"save", [](auto& r) { return errorOf(r.savePayout(std::nullopt, paidTo(3))); }},
            {"save zero, no member",
             [](auto& r) { return errorOf(r.savePayout(std::nullopt, paidTo(99, 0))); }},
            {"save negative", [](auto& r) { return errorOf(r.savePayout(std::nullopt, paidTo(3, -5))); }},
            {"save NaN",
             [](auto& r) {
                 return errorOf(
                     r.savePayout(std::nullopt, paidTo(3, std::numeric_limits<double>::quiet_NaN())));
             }},
            {"save, no member", [](auto& r) { return errorOf(r.savePayout(std::nullopt, paidTo(99))); }},
            {"edit, no member", [](auto& r) { return errorOf(r.savePayout(99, paidTo(99))); }},
            {"edit, no payout", [](auto& r) { return errorOf(r.savePayout(99, paidTo(1))); }},
            {"pay", [](auto& r) { return errorOf(r.payPayout(2)); }},
            {"pay paid", [](auto& r) { return errorOf(r.payPayout(1)); }},
            {"pay, no payout", [](auto& r) { return errorOf(r.payPayout(99)); }},
            {"delete scheduled", [](auto& r) { return errorOf(r.deletePayout(2)); }},
            {"delete paid", [](auto& r) { return errorOf(r.deletePayout(1)); }},
            {"delete, no payout", [](auto& r) { return errorOf(r.deletePayout(99)); }},
        };
        GroupFixture f;
        f.basicGroup();
        f.payout(QStringLiteral("M001"), 1000);       // CH1, id 1, paid
        f.payout(QStringLiteral("M002"), 1000, true); // CH2, id 2, scheduled
        expectRefusalOfRow(f, ops);
    }

    void page() {
        GroupFixture f;
        f.basicGroup();
        // Overrides single columns of a fixture payout, so that a row can lack its date or hold a
        // month outside the year, which does not come about through savePayout().
        const auto paid = [&](const QString& number, double amount, const QVariant& paidOn, int month) {
            return f.payout(number, amount, false,
                            {{QStringLiteral("paidOn"), paidOn},
                             {QStringLiteral("month"), month},
                             {QStringLiteral("serviceFee"), 10.0},
                             {QStringLiteral("notes"), QStringLiteral("cash")}});
        };
        // The dates run against the order of storing, so that the two orders cannot be confused.
        // The list starts with the row stored last, while round numbers count up by date, with the
        // undated row as the oldest.
        paid(QStringLiteral("M001"), 1000, QStringLiteral("2025-03-31"), 3); // round 3
        paid(QStringLiteral("M002"), 2000, QStringLiteral("2025-02-28"), 0); // round 2
        paid(QStringLiteral("M003"), 3000, QVariant(), 13);                  // undated: round 1
        f.payout(QStringLiteral("M001"), 500, true);                         // undated: last
        f.payout(QStringLiteral("M002"), 600, true,
                 {{QStringLiteral("paidOn"), QStringLiteral("2025-08-31")}});
        f.payout(QStringLiteral("M003"), 700, true,
                 {{QStringLiteral("paidOn"), QStringLiteral("2025-07-31")}});

        const auto page = await(repoFor(f, QStringLiteral("M001")).chama());
        QVERIFY(page.ok());
        const QList<Payout>& p = page.value->payouts;
        // A failed QCOMPARE leaves the slot, so checking the size first keeps the indexing below
        // inside the list.
        QCOMPARE(p.size(), 3);
        // Newest first, each with its round by date.
        QCOMPARE(p[0].amount, 3000.0);
        QCOMPARE(p[0].round, std::optional<qint64>(1));
        // A month outside the year is moved to the nearer end: 13 reads as December here, and 0
        // reads as January in the next payout.
        QCOMPARE(p[0].month, std::optional<QString>(QStringLiteral("December")));
        QCOMPARE(p[1].round, std::optional<qint64>(2));
        QCOMPARE(p[1].month, std::optional<QString>(QStringLiteral("January")));
        QCOMPARE(p[2].round, std::optional<qint64>(3));
        QCOMPARE(p[2].memberName, jane);
        QCOMPARE(p[2].code, std::optional<QString>(QStringLiteral("CH1")));
        QCOMPARE(p[2].memberId, std::optional<qint64>(1));
        QCOMPARE(p[2].serviceFee, 10.0);
        QCOMPARE(p[2].notes, std::optional<QString>(QStringLiteral("cash")));
        // Only a day is stored, so it reads back as midnight of that day.
        QCOMPARE(p[2].paidOn, std::optional<QDateTime>(QDateTime(QDate(2025, 3, 31), QTime(0, 0))));
        QCOMPARE(p[2].isScheduled, false);
        // Scheduled ones by planned date, undated last, without rounds.
        const QList<Payout>& s = page.value->scheduled;
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].amount, 700.0);
        QCOMPARE(s[1].amount, 600.0);
        QCOMPARE(s[2].amount, 500.0);
        QCOMPARE(s[0].round, std::nullopt);
        QCOMPARE(s[0].isScheduled, true);
        // Only paid payouts count.
        QCOMPARE(page.value->netPaid, 6000.0);
        // Three fees of 10, summed apart from the payouts: the 6000 above is 1000 + 2000 + 3000
        // with nothing taken off. The scheduled 500, 600 and 700 are in neither total.
        QCOMPARE(page.value->fees, 30.0);
    }

    void newPayoutRow() {
        GroupFixture f;
        f.basicGroup();
        // Nobody has had a turn yet, so this save passes the turn check. It puts M002 ahead of the
        // others, and the second save gets through because it is scheduled.
        PayoutInput in = paidTo(2, 4500);
        in.notes = QStringLiteral("  via M-Pesa ");
        QVERIFY(await(payoutsRepo(f).savePayout(std::nullopt, in)).ok());
        in.scheduled = true;
        // Notes of nothing but spaces are stored as null, while other notes only lose the spaces
        // around them.
        in.notes = QStringLiteral("   ");
        in.paidOn = QDate(2025, 11, 30);
        QVERIFY(await(payoutsRepo(f).savePayout(std::nullopt, in)).ok());

        const QList<Row> rows = f.rows(QStringLiteral("payouts"));
        QCOMPARE(rows.size(), 2);
        const Row& paid = rows[0];
        QVERIFY(paid.value(QStringLiteral("code")).toString().startsWith(QStringLiteral("APP-CH-")));
        QVERIFY(Exchange::isAppKey(paid.value(QStringLiteral("code")).toString()));
        QCOMPARE(paid.value(QStringLiteral("memberNumber")).toString(), QStringLiteral("M002"));
        QCOMPARE(paid.value(QStringLiteral("month")).toInt(), 6);
        QCOMPARE(paid.value(QStringLiteral("amount")).toDouble(), 4500.0);
        QCOMPARE(paid.value(QStringLiteral("serviceFee")).toDouble(), 50.0);
        QCOMPARE(paid.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2025-06-10"));
        QCOMPARE(paid.value(QStringLiteral("status")).toString(), QStringLiteral("Paid"));
        QCOMPARE(paid.value(QStringLiteral("notes")).toString(), QStringLiteral("via M-Pesa"));
        // The stamp is 15 June and the payout is dated 10 June, so updatedAt does not follow the
        // date in the input.
        QCOMPARE(paid.value(QStringLiteral("updatedAt")).toString(), QStringLiteral("2025-06-15T10:00:00"));
        const Row& planned = rows[1];
        QCOMPARE(planned.value(QStringLiteral("status")).toString(), QStringLiteral("Scheduled"));
        QCOMPARE(planned.value(QStringLiteral("month")).toInt(), 11);
        QVERIFY(planned.value(QStringLiteral("notes")).isNull());
        QVERIFY(planned.value(QStringLiteral("code")) != paid.value(QStringLiteral("code")));
    }

    // An edit keeps code and status, moves the month with the date, and is never turn-checked.
    void editKeepsCodeAndStatus() {
        GroupFixture f;
        twoTwoOne(f);
        const qint64 planned = f.payout(QStringLiteral("M001"), 800, true);
        // The field scheduled is left at its default, which would make a new payout Paid. The row
        // must stay Scheduled all the same, because an edit leaves the status alone.
        PayoutInput in = paidTo(1, 900);
        in.paidOn = QDate(2025, 9, 5);
        QVERIFY(await(payoutsRepo(f).savePayout(planned, in)).ok());
        // M001 is ahead of M003 and force is not set, so a new payout with this input would be
        // refused with 409.
        QVERIFY(await(payoutsRepo(f).savePayout(1, paidTo(1, 1100))).ok());

        const Row moved = f.find(QStringLiteral("payouts"), QStringLiteral("code"), QStringLiteral("CH6"));
        QCOMPARE(moved.value(QStringLiteral("status")).toString(), QStringLiteral("Scheduled"));
        QCOMPARE(moved.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2025-09-05"));
        QCOMPARE(moved.value(QStringLiteral("month")).toInt(), 9);
        QCOMPARE(moved.value(QStringLiteral("amount")).toDouble(), 900.0);
        const Row first = f.find(QStringLiteral("payouts"), QStringLiteral("code"), QStringLiteral("CH1"));
        QCOMPARE(first.value(QStringLiteral("status")).toString(), QStringLiteral("Paid"));
        QCOMPARE(first.value(QStringLiteral("amount")).toDouble(), 1100.0);
        // Five payouts from the setup and the planned one; the two edits add no row.
        QCOMPARE(f.rows(QStringLiteral("payouts")).size(), 6);
    }

    void payingMakesTheNextTurn() {
        GroupFixture f;
        twoTwoOne(f);
        // No date is passed to payPayout(), so the day comes from this clock, which must be set
        // before the call. Half past nine on 3 August is stored as 2025-08-03 with month 8,
        // without the time.
        f.clock().set(QDateTime(QDate(2025, 8, 3), QTime(9, 30)));
        const qint64 planned = f.payout(QStringLiteral("M003"), 5000, true);
        QVERIFY(await(payoutsRepo(f).payPayout(planned)).ok());

        const Row row = f.find(QStringLiteral("payouts"), QStringLiteral("code"), QStringLiteral("CH6"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Paid"));
        QCOMPARE(row.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2025-08-03"));
        QCOMPARE(row.value(QStringLiteral("month")).toInt(), 8);
        const auto page = await(payoutsRepo(f).chama());
        QVERIFY(page.ok());
        // Everyone has had two turns now: a new cycle, nobody owed.
        QCOMPARE(page.value->rotation.members[2].turns, qint64(2));
        QCOMPARE(page.value->rotation.cycle, qint64(3));
        QCOMPARE(page.value->rotation.owed, QStringList());
        // Five payouts were paid before it, which makes this one round 6. It heads the list
        // because it was stored last.
        QCOMPARE(page.value->payouts.first().round, std::optional<qint64>(6));
    }

    // A payout can go if it is only scheduled, whatever its code, or if its code is a device key
    // in either letter case. The case left over, paid with a server's code, is in refusals_data().
    void deleting_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("scheduled with a server code") << "CH-77" << true;
        QTest::newRow("paid, made on the device") << "APP-CH-1X2Y" << false;
        QTest::newRow("device key in lower case") << "app-ch-1x2y" << false;
    }
    void deleting() {
        QFETCH(QString, code);
        QFETCH(bool, scheduled);
        GroupFixture f;
        f.basicGroup();
        // This row must survive, so that the count of 1 at the end shows that the delete took its
        // own target and nothing else.
        f.payout(QStringLiteral("M001"), 1000);
        const qint64 id = f.payout(QStringLiteral("M002"), 1000, scheduled, {{QStringLiteral("code"), code}});
        QVERIFY(await(payoutsRepo(f).deletePayout(id)).ok());
        QCOMPARE(f.rows(QStringLiteral("payouts")).size(), 1);
        QVERIFY(f.find(QStringLiteral("payouts"), QStringLiteral("code"), code).isEmpty());
    }
};

// The tests need no window, so a core application is enough. The .moc file has to be included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalPayouts)
#include "TestLocalPayouts.moc"
