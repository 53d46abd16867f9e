// The offline repository keeps the rows of its last load between operations and takes them again
// only while the store is unchanged: every kind of write, from this repository, another connection,
// an exchange file or a key rename, is seen by the very next read; so are a later clock and
// another time zone.
#include "data/exchange/Exchange.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/ForwardingStore.h"
#include "support/GroupFixture.h"
#include "support/GroupWrite.h"
#include "support/LocalRepoChecks.h"
#include "support/TimeZone.h"

#include <SQLiteCpp/Database.h>

#include <QTest>

#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::GroupFixture;
using vorimo::test::GroupWrite;
using vorimo::test::setZone;

namespace {

// Forwards to the fixture's store, its change count included, and counts the reads of tables.
class CountingStore : public vorimo::test::ForwardingStore {
public:
    explicit CountingStore(ChamaStore& inner)
        : ForwardingStore(inner) {}

    int reads() const { return m_reads; }

    QList<Row> rows(const QString& table) override {
        ++m_reads;
        return ForwardingStore::rows(table);
    }
    using ForwardingStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        ++m_reads;
        ForwardingStore::scan(table, columns, visit);
    }

private:
    int m_reads = 0;
};

// The treasurer's repository over a counting view of the fixture's store.
struct Counted {
    explicit Counted(GroupFixture& f, const QString& login = QStringLiteral("treasurer"))
        : store(std::make_shared<CountingStore>(f.store()))
        , repo(store, login, f.clockPtr()) {}
    std::shared_ptr<CountingStore> store;
    LocalChamaRepository repo;
};

double savingsOf(LocalChamaRepository& repo, const QString& memberNumber) {
    const auto members = await(repo.members(std::nullopt, std::nullopt));
    if (!members.ok())
        return -1;
    for (const Member& m : *members.value)
        if (m.memberNumber == memberNumber)
            return m.totalSaved;
    return -1;
}

QStringList memberNumbers(LocalChamaRepository& repo) {
    QStringList out;
    const auto members = await(repo.members(std::nullopt, std::nullopt));
    if (members.ok())
        for (const Member& m : *members.value)
            out << m.memberNumber.value_or(QString());
    return out;
}

// What the treasurer's repository answers about the whole group, for comparing two of them.
struct SnapshotReuseAnswers {
    Dashboard dashboard;
    QList<Member> members;
    QList<Contribution> contributions;
    QList<Loan> loans;
    ChamaPage chama;
    QList<LoanApplication> applications;
    QList<WelfareClaim> welfare;
    QList<Meeting> meetings;

    static std::optional<SnapshotReuseAnswers> of(LocalChamaRepository& repo) {
        SnapshotReuseAnswers a;
        const auto dashboard = await(repo.dashboard());
        const auto members = await(repo.members(std::nullopt, std::nullopt));
        const auto contributions = await(repo.contributions());
        const auto loans = await(repo.loans(std::nullopt));
        const auto chama = await(repo.chama());
        const auto applications = await(repo.applications());
        const auto welfare = await(repo.welfare());
        const auto meetings = await(repo.meetings());
        if (!dashboard.ok() || !members.ok() || !contributions.ok() || !loans.ok() || !chama.ok() ||
            !applications.ok() || !welfare.ok() || !meetings.ok())
            return std::nullopt;
        a.dashboard = *dashboard.value;
        a.members = *members.value;
        a.contributions = *contributions.value;
        a.loans = *loans.value;
        a.chama = *chama.value;
        a.applications = *applications.value;
        a.welfare = *welfare.value;
        a.meetings = *meetings.value;
        return a;
    }
};

// Compares what two repositories answer, part by part, so a failure names the part.
void compareSnapshotReuseAnswers(LocalChamaRepository& kept, LocalChamaRepository& fresh) {
    const std::optional<SnapshotReuseAnswers> a = SnapshotReuseAnswers::of(kept);
    const std::optional<SnapshotReuseAnswers> b = SnapshotReuseAnswers::of(fresh);
    QVERIFY(a && b);
    QVERIFY(a->dashboard == b->dashboard);
    QVERIFY(a->members == b->members);
    QVERIFY(a->contributions == b->contributions);
    QVERIFY(a->loans == b->loans);
    QVERIFY(a->chama == b->chama);
    QVERIFY(a->applications == b->applications);
    QVERIFY(a->welfare == b->welfare);
    QVERIFY(a->meetings == b->meetings);
}

// A group with something of every record kind the treasurer's writes reach.
void snapshotReuseGroup(GroupFixture& f) {
    f.basicGroup();
    f.clock().set(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    f.contribution(QStringLiteral("M001"), 1, 1000, QDate(2025, 1, 5));
    f.contribution(QStringLiteral("M001"), 2, 1000); // pending
    f.contribution(QStringLiteral("M003"), 2, 1000, QDate(2025, 2, 5));
    f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700, {{"dueDate", "2025-07-15"}});
    f.repayment(QStringLiteral("L1"), 1000);
    f.payout(QStringLiteral("M003"), 5000, true);
    f.fine(QStringLiteral("M002"), 200);
    f.insert("loanApplications", Row{{"code", "LA1"},
                                     {"memberNumber", "M003"},
                                     {"amount", 3000.0},
                                     {"months", 2},
                                     {"appliedOn", "2025-06-01"},
                                     {"status", "Submitted"}});
    f.insert("welfareClaims", Row{{"code", "WC1"},
                                  {"memberNumber", "M001"},
                                  {"type", "Medical"},
                                  {"amountRequested", 2000.0},
                                  {"submittedOn", "2025-06-02"},
                                  {"status", "Submitted"}});
    f.insert("meetings",
             Row{{"code", "APP-MT-1"}, {"title", "June meeting"}, {"date", "2025-06-28T10:00:00"}});
}

qint64 snapshotReuseId(GroupFixture& f, const QString& table, const QString& column, const QString& value) {
    return f.find(table, column, value).value("id").toLongLong();
}

} // namespace

class TestLocalSnapshotReuse : public QObject {
    Q_OBJECT

private slots:
    void anUnchangedStoreIsReadOnce() {
        GroupFixture f;
        f.basicGroup();
        f.contribution(QStringLiteral("M001"), 1, 1000, QDate(2025, 1, 5));
        Counted c(f);
        QVERIFY(await(c.repo.members(std::nullopt, std::nullopt)).ok());
        const int firstLoad = c.store->reads();
        QVERIFY(firstLoad >= 13); // every table of the group but meta
        QVERIFY(await(c.repo.dashboard()).ok());
        QVERIFY(await(c.repo.loans(std::nullopt)).ok());
        QVERIFY(await(c.repo.me()).ok());
        QVERIFY(await(c.repo.contributions()).ok());
        QCOMPARE(c.store->reads(), firstLoad);
        // A write through the store makes the next operation read the group again, once.
        f.contribution(QStringLiteral("M002"), 1, 500, QDate(2025, 1, 6));
        QVERIFY(await(c.repo.dashboard()).ok());
        QCOMPARE(c.store->reads(), 2 * firstLoad);
        QVERIFY(await(c.repo.dashboard()).ok());
        QCOMPARE(c.store->reads(), 2 * firstLoad);
    }

    void everyKindOfWriteIsSeenByTheNextRead_data() {
        QTest::addColumn<GroupWrite>("write");
        QTest::addColumn<QString>("memberNumber");
        QTest::addColumn<double>("savings"); // M001's savings after the write
        QTest::newRow("through the repository")
            << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
                   ContributionInput input;
                   input.memberId = f.find("members", "memberNumber", "M001").value("id").toLongLong();
                   input.month = 2;
                   input.amount = 700;
                   input.paidOn = QDate(2025, 2, 3);
                   QVERIFY(await(repo.recordContribution(input)).ok());
               })
            << "M001" << 1700.0;
        QTest::newRow("through a second connection to the file")
            << GroupWrite([](GroupFixture& f, LocalChamaRepository&) {
                   const auto other = openSqliteStore(f.tenant()).store;
                   other->insert("contributions", Row{{"code", "C-OTHER"},
                                                      {"memberNumber", "M001"},
                                                      {"month", 2},
                                                      {"amount", 250.0},
                                                      {"paidOn", "2025-02-04"},
                                                      {"status", "Paid"}});
               })
            << "M001" << 1250.0;
        QTest::newRow("through the second connection's raw SQL")
            << GroupWrite([](GroupFixture& f, LocalChamaRepository&) {
                   SQLite::Database other(f.sqlite().path().toStdString(), SQLite::OPEN_READWRITE);
                   other.exec("UPDATE contributions SET amount = 1600 WHERE memberNumber = 'M001'");
               })
            << "M001" << 1600.0;
        QTest::newRow("an exchange apply") << GroupWrite([](GroupFixture& f, LocalChamaRepository&) {
            Json doc = Exchange::exportDocument(f.store(), f.clock());
            doc["records"]["contributions"].push_back(Json::parse(
                R"({"code": "C-X1", "memberNumber": "M001", "month": 3, "amount": 300,
                           "paidOn": "2025-03-02", "status": "Paid"})"));
            const ApplyResult r = Exchange::apply(f.store(), doc, f.clock());
            QCOMPARE(r.created, 1);
        }) << "M001" << 1300.0;
        QTest::newRow("a key rename") << GroupWrite([](GroupFixture& f, LocalChamaRepository&) {
            f.store().renameKey("members", "M001", "M100");
        }) << "M100" << 1000.0;
        QTest::newRow("a rolled-back write") << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
            {
                StoreTransaction tx(f.store());
                f.store().update("contributions", "code", "C1", Row{{"amount", 5.0}});
                // A read inside the transaction sees the change...
                QCOMPARE(savingsOf(repo, "M001"), 5.0);
            } // ...and the rollback undoes it for the next.
        }) << "M001" << 1000.0;
    }
    void everyKindOfWriteIsSeenByTheNextRead() {
        QFETCH(GroupWrite, write);
        QFETCH(QString, memberNumber);
        QFETCH(double, savings);
        GroupFixture f;
        f.basicGroup();
        f.contribution(QStringLiteral("M001"), 1, 1000, QDate(2025, 1, 5), {{"code", "C1"}});
        auto repo = test::repoFor(f, QStringLiteral("treasurer"));
        QCOMPARE(savingsOf(repo, "M001"), 1000.0);
        QCOMPARE(savingsOf(repo, "M001"), 1000.0); // from the kept rows
        write(f, repo);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(savingsOf(repo, memberNumber), savings);
        QVERIFY(memberNumbers(repo).contains(memberNumber));
    }

    // Writes that waited for an import go on together when it ends: the group is read once for
    // all of them (each later one reads again only the rows the ones before it wrote), and what
    // they leave is what a new load sees. Two savings of one month show each sees the one before.
    void writesReleasedTogetherReadTheGroupOnce() {
        GroupFixture f;
        snapshotReuseGroup(f);
        Counted c(f);
        QVERIFY(await(c.repo.members(std::nullopt, std::nullopt)).ok());
        const int load = c.store->reads();

        // An import holds the turn and writes on a connection of its own.
        WriteTurn::Awaiter taking = c.store->writeTurn()->take();
        QVERIFY(taking.await_ready());
        std::optional<WriteTurn::Held> importing;
        importing.emplace(taking.await_resume());
        const auto saving = [&](const QString& member, int month, double amount) {
            ContributionInput input;
            input.memberId = snapshotReuseId(f, "members", "memberNumber", member);
            input.month = month;
            input.amount = amount;
            input.paidOn = QDate(2025, 6, 10);
            return c.repo.recordContribution(input);
        };
        std::vector<QCoro::Task<void>> saves;
        saves.push_back(saving("M001", 2, 1100)); // completes the pending month
        saves.push_back(saving("M001", 2, 1200)); // a second payment of the same month
        saves.push_back(saving("M002", 3, 900));
        RepaymentInput repayment;
        repayment.amount = 2500;
        repayment.paidOn = QDate(2025, 6, 11);
        QCoro::Task<Loan> repaying = c.repo.repay(snapshotReuseId(f, "loans", "code", "L1"), repayment);
        saves.push_back(saving("M003", 4, 800));
        saves.push_back(saving("M002", 4, 700));
        saves.push_back(saving("M001", 5, 600));
        saves.push_back(saving("M003", 5, 500));
        openSqliteStore(f.tenant())
            .store->insert("contributions", Row{{"code", "C-IMPORTED"},
                                                {"memberNumber", "M002"},
                                                {"month", 6},
                                                {"amount", 400.0},
                                                {"paidOn", "2025-06-09"},
                                                {"status", "Paid"}});
        QCOMPARE(c.store->reads(), load); // nothing read while they wait
        importing.reset();

        for (QCoro::Task<void>& save : saves)
            QVERIFY(await(std::move(save)).ok());
        QVERIFY(await(std::move(repaying)).ok());
        QCOMPARE(c.store->reads(), 2 * load);

        auto fresh = test::repoFor(f, QStringLiteral("treasurer"));
        compareSnapshotReuseAnswers(c.repo, fresh);
        QCOMPARE(c.store->reads(), 2 * load); // the screens' reloads after them read nothing more
        int monthTwo = 0;
        for (const Row& row : f.rows("contributions"))
            if (row.value("memberNumber").toString() == "M001" && row.value("month").toInt() == 2)
                monthTwo += row.value("amount").toInt();
        QCOMPARE(monthTwo, 2300);
    }

    // Another program's commit that lands inside one of the window's writes, between the change
    // count taken before it and its statement or between the statement and the count after it, is
    // seen by the next read and by every one after, as a new load sees the group; a commit that
    // lands outside the writes as well.
    void aCommitFromOutsideInsideAWriteIsSeen_data() {
        QTest::addColumn<bool>("pendingMonth"); // the save completes a pending month (an update)
        QTest::addColumn<bool>("afterStatement");
        QTest::newRow("an insert, the commit before its statement") << false << false;
        QTest::newRow("an insert, the commit after its statement") << false << true;
        QTest::newRow("an update, the commit before its statement") << true << false;
        QTest::newRow("an update, the commit after its statement") << true << true;
    }
    void aCommitFromOutsideInsideAWriteIsSeen() {
        QFETCH(bool, pendingMonth);
        QFETCH(bool, afterStatement);
        GroupFixture f;
        snapshotReuseGroup(f);
        // The fixture's store, with another connection's commit made inside the first write of
        // contributions that reaches it.
        struct Interleaved final : CountingStore {
            using CountingStore::CountingStore;
            std::function<void()> commitFromOutside;
            void around(const std::function<void()>& statement) {
                std::function<void()> commit = std::exchange(commitFromOutside, nullptr);
                if (commit && !after)
                    commit();
                statement();
                if (commit && after)
                    commit();
            }
            qint64 insert(const QString& table, const Row& row) override {
                qint64 id = 0;
                around([&] { id = CountingStore::insert(table, row); });
                return id;
            }
            int update(const QString& table, const QString& keyColumn, const QString& key,
                       const Row& values) override {
                int changed = 0;
                around([&] { changed = CountingStore::update(table, keyColumn, key, values); });
                return changed;
            }
            bool after = false;
        };
        const auto store = std::make_shared<Interleaved>(f.store());
        store->after = afterStatement;
        LocalChamaRepository repo(store, QStringLiteral("treasurer"), f.clockPtr());
        QCOMPARE(savingsOf(repo, "M002"), 0.0);
        const double m001 = savingsOf(repo, "M001");

        store->commitFromOutside = [&f] {
            openSqliteStore(f.tenant())
                .store->insert("contributions", Row{{"code", "C-OUTSIDE"},
                                                    {"memberNumber", "M002"},
                                                    {"month", 6},
                                                    {"amount", 777.0},
                                                    {"paidOn", "2025-06-12"},
                                                    {"status", "Paid"}});
        };
        ContributionInput input;
        input.memberId = snapshotReuseId(f, "members", "memberNumber", "M001");
        input.month = pendingMonth ? 2 : 7;
        input.amount = 1000;
        input.paidOn = QDate(2025, 6, 14);
        QVERIFY(await(repo.recordContribution(input)).ok());
        QVERIFY(!store->commitFromOutside); // it ran inside the write

        QCOMPARE(savingsOf(repo, "M002"), 777.0);
        QCOMPARE(savingsOf(repo, "M001"), m001 + 1000);
        // Later writes of the window's own keep it in sight.
        input.month = 8;
        QVERIFY(await(repo.recordContribution(input)).ok());
        QCOMPARE(savingsOf(repo, "M002"), 777.0);
        auto fresh = test::repoFor(f, QStringLiteral("treasurer"));
        compareSnapshotReuseAnswers(repo, fresh);
    }

    // Each kind of write of the repository, read again row by row, leaves what a new load reads;
    // a write past what can be read again alone (the rules) reads the group again.
    void ownWritesReadAgainAsANewLoadReads_data() {
        QTest::addColumn<GroupWrite>("write");
        QTest::addColumn<bool>("readsAgain");
        QTest::newRow("a payout scheduled") << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
            PayoutInput input;
            input.memberId = snapshotReuseId(f, "members", "memberNumber", "M002");
            input.amount = 4000;
            input.paidOn = QDate(2025, 7, 1);
            input.scheduled = true;
            input.force = true;
            QVERIFY(await(repo.savePayout(std::nullopt, input)).ok());
        }) << false;
        QTest::newRow("a payout paid") << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
            QVERIFY(await(repo.payPayout(snapshotReuseId(f, "payouts", "memberNumber", "M003"))).ok());
        }) << false;
        QTest::newRow("a payout deleted") << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
            QVERIFY(await(repo.deletePayout(snapshotReuseId(f, "payouts", "memberNumber", "M003"))).ok());
        }) << false;
        QTest::newRow("an application approved")
            << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
                   QVERIFY(await(repo.decideApplication(snapshotReuseId(f, "loanApplications", "code", "LA1"),
                                                        true, QStringLiteral("Fine")))
                               .ok());
               })
            << false;
        QTest::newRow("a claim decided") << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
            QVERIFY(await(repo.decideWelfare(snapshotReuseId(f, "welfareClaims", "code", "WC1"), false,
                                             QStringLiteral("Not covered")))
                        .ok());
        }) << false;
        QTest::newRow("a meeting held") << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
            MeetingInput input;
            input.title = QStringLiteral("June meeting");
            input.date = QDateTime(QDate(2025, 6, 28), QTime(10, 0));
            input.status = QStringLiteral("held");
            input.minutes = QStringLiteral("Agreed");
            QVERIFY(await(repo.saveMeeting(snapshotReuseId(f, "meetings", "code", "APP-MT-1"), input)).ok());
        }) << false;
        QTest::newRow("a meeting deleted") << GroupWrite([](GroupFixture& f, LocalChamaRepository& repo) {
            QVERIFY(await(repo.deleteMeeting(snapshotReuseId(f, "meetings", "code", "APP-MT-1"))).ok());
        }) << false;
        QTest::newRow("the rules") << GroupWrite([](GroupFixture&, LocalChamaRepository& repo) {
            QVERIFY(await(repo.updateRules(Json{{"monthlyContribution", 1500}})).ok());
        }) << true;
    }
    void ownWritesReadAgainAsANewLoadReads() {
        QFETCH(GroupWrite, write);
        QFETCH(bool, readsAgain);
        GroupFixture f;
        snapshotReuseGroup(f);
        Counted c(f, QStringLiteral("admin"));
        QVERIFY(SnapshotReuseAnswers::of(c.repo));
        const int load = c.store->reads();
        write(f, c.repo);
        if (QTest::currentTestFailed())
            return;
        auto fresh = test::repoFor(f, QStringLiteral("admin"));
        compareSnapshotReuseAnswers(c.repo, fresh);
        QCOMPARE(c.store->reads(), readsAgain ? 2 * load : load);
    }

    // The kept rows are taken as of each operation's own time: a loan falls due without any write.
    void aLaterClockIsSeenWithoutAWrite() {
        GroupFixture f;
        f.basicGroup();
        f.clock().set(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700, {{"dueDate", "2025-06-20"}});
        Counted c(f);
        const auto before = await(c.repo.loans(std::nullopt));
        QVERIFY(before.ok());
        QCOMPARE(before.value->size(), 1);
        QVERIFY(!before.value->first().overdue);
        const int reads = c.store->reads();
        f.clock().set(QDateTime(QDate(2025, 6, 21), QTime(9, 0)));
        const auto after = await(c.repo.loans(std::nullopt));
        QVERIFY(after.ok());
        QVERIFY(after.value->first().overdue);
        QCOMPARE(c.store->reads(), reads); // the same rows, a new day
    }

    // Stored dates are local times: rows read in one time zone are never used in another.
    void anotherTimeZoneReadsAfresh() {
        setZone("America/New_York");
        {
            GroupFixture f;
            f.basicGroup();
            Counted c(f);
            QVERIFY(await(c.repo.members(std::nullopt, std::nullopt)).ok());
            const int reads = c.store->reads();
            QVERIFY(await(c.repo.members(std::nullopt, std::nullopt)).ok());
            QCOMPARE(c.store->reads(), reads);
            setZone("Asia/Tokyo");
            QVERIFY(await(c.repo.members(std::nullopt, std::nullopt)).ok());
            QCOMPARE(c.store->reads(), 2 * reads);
        }
        qunsetenv("TZ");
        tzset();
    }

    // A store that cannot tell whether it changed is read by every operation.
    void aStoreWithoutAChangeCountIsReadEveryTime() {
        GroupFixture f;
        f.basicGroup();
        struct Blind final : CountingStore {
            using CountingStore::CountingStore;
            std::optional<quint64> changeCount() override { return std::nullopt; }
        };
        const auto store = std::make_shared<Blind>(f.store());
        LocalChamaRepository repo(store, QStringLiteral("treasurer"), f.clockPtr());
        QVERIFY(await(repo.members(std::nullopt, std::nullopt)).ok());
        const int reads = store->reads();
        QVERIFY(await(repo.members(std::nullopt, std::nullopt)).ok());
        QCOMPARE(store->reads(), 2 * reads);
    }

    // A load that fails keeps nothing: the login's row removed from outside is a 401 at once, and
    // once it is back the group reads again.
    void aFailedLoadKeepsNothing() {
        GroupFixture f;
        f.basicGroup();
        auto repo = test::repoFor(f, QStringLiteral("treasurer"));
        QVERIFY(await(repo.me()).ok());
        const Row login = f.find("users", "userName", "treasurer");
        {
            const auto other = openSqliteStore(f.tenant()).store;
            QCOMPARE(other->remove("users", "userName", "treasurer"), 1);
        }
        const auto gone = await(repo.me());
        QVERIFY(!gone.ok());
        Row back = login;
        back.remove("id");
        f.store().insert("users", back);
        QVERIFY(await(repo.me()).ok());
    }
};

QTEST_GUILESS_MAIN(TestLocalSnapshotReuse)
#include "TestLocalSnapshotReuse.moc"
