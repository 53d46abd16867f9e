#include "data/exchange/BackgroundExchange.h"
#include "data/exchange/Exchange.h"
#include "data/offline/LocalChamaRepository.h"
#include "data/store/EntityDef.h"
#include "session/auth/SessionProviders.h"
#include "session/sync/SyncService.h"
#include "support/AwaitTask.h"
#include "support/ForwardingStore.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "ui/recon/DeviceSummaryProvider.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// A store that hands every call to a real one and counts the table scans made through it and
// through every connection it opens (those run off the window's thread). When it cannot tell
// changes, it answers no change count, as a store without one does.
class ScanCountingStore final : public ForwardingStore {
public:
    ScanCountingStore(std::shared_ptr<ChamaStore> inner, std::shared_ptr<std::atomic<int>> scans,
                      bool tellsChanges)
        : ForwardingStore(std::move(inner))
        , m_scans(std::move(scans))
        , m_tellsChanges(tellsChanges) {}

    using ForwardingStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        ++*m_scans;
        ForwardingStore::scan(table, columns, visit);
    }
    std::shared_ptr<ChamaStore> openConnection() const override {
        return std::make_shared<ScanCountingStore>(inner().openConnection(), m_scans, m_tellsChanges);
    }
    std::optional<quint64> changeCount() override {
        return m_tellsChanges ? ForwardingStore::changeCount() : std::nullopt;
    }

private:
    std::shared_ptr<std::atomic<int>> m_scans;
    bool m_tellsChanges;
};

// What happens to the group between two visits of the recon screen, on the store's own connection
// (the open store) or another one; nothing of it is counted as the summary's scans.
using Between = std::function<void(GroupFixture&)>;

Row paidContribution(const QString& code) {
    return {{"code", code},     {"memberNumber", "M001"}, {"month", 7},
            {"amount", 1000.0}, {"paidOn", "2025-07-01"}, {"status", "Paid"}};
}

// The store the test has open, changed by the test.
class ChosenStore final : public Notifier<std::shared_ptr<ChamaStore>> {
public:
    std::shared_ptr<ChamaStore> build() override { return nullptr; }
    void choose(std::shared_ptr<ChamaStore> store) { setState(std::move(store)); }
};
const NotifierProvider<ChosenStore> chosenStoreProvider;

int savingsOf(const DeviceSummary& summary) {
    for (const auto& [label, count] : summary.counts)
        if (label == QLatin1String("Savings"))
            return count;
    return -1;
}

} // namespace

class TestDeviceSummaryProvider : public QObject {
    Q_OBJECT

private slots:
    void aVisitCountsOnlyAStoreThatChanged_data() {
        QTest::addColumn<Between>("between");
        QTest::addColumn<bool>("tellsChanges"); // the store has a change count
        QTest::addColumn<bool>("counted");      // the second visit counts the tables again
        QTest::addColumn<int>("pending");       // records made on the device by then

        const Between nothing = [](GroupFixture&) {};
        QTest::newRow("nothing written") << nothing << true << false << 0;
        QTest::newRow("nothing written, a store that cannot tell") << nothing << false << true << 0;
        QTest::newRow("a write through the open store") << Between([](GroupFixture& group) {
            group.store().insert(QStringLiteral("contributions"), paidContribution("C-OWN"));
        }) << true << true << 0;
        QTest::newRow("a contribution recorded") << Between([](GroupFixture& group) {
            LocalChamaRepository repository(group.storePtr(), QStringLiteral("treasurer"), group.clockPtr());
            ContributionInput input;
            input.memberId = group.find("members", "memberNumber", "M001").value("id").toLongLong();
            input.month = 8;
            input.amount = 1000;
            input.paidOn = QDate(2025, 6, 10);
            QVERIFY(await(repository.recordContribution(input)).ok());
        }) << true << true << 1;
        QTest::newRow("a sync's mark") << Between([](GroupFixture& group) {
            group.store().setMeta(SyncService::kLastSyncMeta, QStringLiteral("2025-06-15T10:00:00"));
        }) << true << true << 0;
        QTest::newRow("an import, applied on a connection of its own") << Between([](GroupFixture& group) {
            Json document = Exchange::exportDocument(group.store(), group.clock());
            document["records"]["contributions"].push_back(
                Exchange::record(entity("contributions"), paidContribution("C-FILE")));
            const auto applied = await(BackgroundExchange::apply(
                group.storePtr(), std::make_shared<const Json>(std::move(document)), group.clock().now()));
            QVERIFY(applied.ok());
            QCOMPARE(applied.value->created, 1);
        }) << true << true << 0;
        QTest::newRow("a write by another connection") << Between([](GroupFixture& group) {
            const std::shared_ptr<ChamaStore> other = group.sqlite().openConnection();
            other->insert(QStringLiteral("contributions"), paidContribution("C-OTHER"));
        }) << true << true << 0;
    }
    void aVisitCountsOnlyAStoreThatChanged() {
        QFETCH(Between, between);
        QFETCH(bool, tellsChanges);
        QFETCH(bool, counted);
        QFETCH(int, pending);
        GroupFixture group;
        group.basicGroup();
        group.contribution(QStringLiteral("M002"), 3, 1000, QDate(2025, 3, 1));
        const auto scans = std::make_shared<std::atomic<int>>(0);
        const std::shared_ptr<ChamaStore> store =
            std::make_shared<ScanCountingStore>(group.storePtr(), scans, tellsChanges);
        ProviderContainer container({localStoreProvider.overrideWithValue(store)});

        // A visit: the screen watches the summary until it is shown, then leaves and lets it go.
        const auto visit = [&container]() -> std::optional<DeviceSummary> {
            std::optional<DeviceSummary> shown = await(container.future(deviceSummaryProvider)).value;
            if (!waitUntil([&container] { return !container.exists(deviceSummaryProvider); }))
                return std::nullopt;
            return shown;
        };
        const std::optional<DeviceSummary> first = visit();
        QVERIFY(first);
        QVERIFY(scans->load() > 0);
        QCOMPARE(savingsOf(*first), 1);

        between(group);
        if (QTest::currentTestFailed())
            return;
        // What the store holds now, counted by the test itself.
        const int savings = int(group.rows(QStringLiteral("contributions")).size());
        const std::optional<QString> lastSync = group.store().meta(SyncService::kLastSyncMeta);
        const int scansBefore = scans->load();

        if (!counted) {
            // Shown at once: the kept count is there on the first read, nothing loads.
            const AsyncValue<DeviceSummary> now = container.read(deviceSummaryProvider);
            QVERIFY(now.hasValue());
            QVERIFY(!now.isLoading());
        }
        const std::optional<DeviceSummary> second = visit();
        QVERIFY(second);
        QCOMPARE(scans->load() > scansBefore, counted);
        QCOMPARE(savingsOf(*second), savings);
        QCOMPARE(second->lastSyncAt, lastSync);
        QCOMPARE(first->pendingCount, 0);
        QCOMPARE(second->pendingCount, pending);
    }

    // A count kept for one store is never shown for another one opened after it, even at the
    // same change count (both stores have had the same number of writes).
    void aNewStoreStartsWithoutTheKeptCount() {
        GroupFixture one(QStringLiteral("one.chama"));
        one.basicGroup();
        one.fine(QStringLiteral("M001"), 100);
        GroupFixture two(QStringLiteral("two.chama"));
        two.basicGroup();
        two.contribution(QStringLiteral("M001"), 1, 1000, QDate(2025, 1, 1));
        ProviderContainer container({localStoreProvider.overrideWith(
            [](Ref& ref) -> std::shared_ptr<ChamaStore> { return ref.watch(chosenStoreProvider); })});
        auto keep = container.listen(deviceSummaryProvider, [](const auto&, const auto&) {});

        container.notifier(chosenStoreProvider).choose(one.storePtr());
        const std::optional<DeviceSummary> first = await(container.future(deviceSummaryProvider)).value;
        QVERIFY(first);
        QCOMPARE(savingsOf(*first), 0);
        container.notifier(chosenStoreProvider).choose(two.storePtr());
        const std::optional<DeviceSummary> second = await(container.future(deviceSummaryProvider)).value;
        QVERIFY(second);
        QCOMPARE(savingsOf(*second), 1);
        QCOMPARE(second->chamaName, two.store().meta(QStringLiteral("chama_name")).value_or(two.tenant()));
    }
};

QTEST_MAIN(TestDeviceSummaryProvider)
#include "TestDeviceSummaryProvider.moc"
