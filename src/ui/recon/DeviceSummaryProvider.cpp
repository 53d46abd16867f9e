/*
 * Counts the store's rows per record kind and sorts the device-made ones into pending and in
 * doubt. The provider first asks the memo whether the store's change count still matches a kept
 * summary, and otherwise runs summarise() and keeps its result.
 */
#include "ui/recon/DeviceSummaryProvider.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/UploadDoubt.h"
#include "data/store/EntityDef.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/OffThread.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataVersion.h"
#include "session/sync/SyncService.h"
#include "ui/recon/DeviceSummaryMemo.h"

namespace vorimo {

// Reads the doubt once, then scans each table once. Of 5 rows with 3 app keys, one of them in
// doubt, the kind shows 5 while pending grows by 2 and in doubt by 1.
DeviceSummary summarise(ChamaStore& store) {
    DeviceSummary summary;
    const UploadDoubt::Doubt doubt = UploadDoubt::load(store);
    for (const EntityDef& e : entities()) {
        int rows = 0;
        const QSet<QString> inDoubt = doubt.records.value(e.table);
        store.scan(e.table, {e.keyField()}, [&](const RowCursor& row) {
            ++rows;
            // A row without a key, or with a key not made by the app, counts in the kind's total
            // only.
            if (row.isNull(0) || !Exchange::isAppKey(row.text(0)))
                return;
            // Trimmed and upper-cased to match the spelling in the doubt's set, so stray spaces or
            // lower case don't turn a doubtful row into a pending one.
            if (!inDoubt.isEmpty() && inDoubt.contains(row.text(0).trimmed().toUpper()))
                ++summary.inDoubtCount;
            else
                ++summary.pendingCount;
        });
        summary.counts.append({e.label, rows});
    }
    summary.lastSyncAt = store.meta(SyncService::kLastSyncMeta);
    summary.chamaName = store.meta(QStringLiteral("chama_name")).value_or(store.tenant());
    summary.storeKind = dynamic_cast<SqliteChamaStore*>(&store) ? QStringLiteral("SQLite database")
                                                                : QStringLiteral("In memory (web app)");
    return summary;
}

const FutureProvider<DeviceSummary> deviceSummaryProvider(
    [](Ref ref) -> QCoro::Task<DeviceSummary> {
        ref.reloadOn(dataVersionProvider);
        const std::shared_ptr<ChamaStore> store = ref.watch(localStoreProvider);
        if (!store)
            throw ApiException(QStringLiteral("Sign in to a chama on this device first."));
        const std::shared_ptr<DeviceSummaryMemo> memo = ref.watch(deviceSummaryMemoProvider);
        // Asked before the count: a write that lands during it moves the count for the next visit.
        const std::optional<quint64> changes = store->changeCount();
        std::optional<DeviceSummary> kept;
        // A store that gives no change count neither reads nor fills the memo, so each build
        // counts anew.
        if (changes && memo)
            kept = memo->at(*changes);
        DeviceSummary summary;
        if (kept) {
            summary = std::move(*kept);
        } else {
            // A whole group's tables are counted on a connection of their own off the window's
            // thread: after an import of a large file this reload would otherwise hold the window still.
            std::shared_ptr<ChamaStore> own = store->openConnection();
            if (own) {
                QCoro::Task<DeviceSummary> counting =
                    offThread([own = std::move(own)] { return summarise(*own); });
                summary = co_await std::move(counting);
            } else {
                // Without a connection of its own the store is counted right here, and the calling
                // thread waits for it.
                summary = summarise(*store);
            }
            if (changes && memo)
                memo->keep(*changes, summary);
        }
        co_return summary;
    },
    Lifetime::AutoDispose);

} // namespace vorimo
