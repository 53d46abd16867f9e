#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/recon/DeviceSummary.h"

#include <QtGlobal>

#include <memory>
#include <optional>

namespace vorimo {

// The last summary counted of one store, with the store's change count (ChamaStore::changeCount)
// asked before that count began. While the store still answers the same count nothing was written
// since (by this program or another), so the summary is still true and is shown without counting
// the whole group again. Used on the window's thread only.
class DeviceSummaryMemo final {
public:
    // The summary kept at that change count; none when none was kept or the store moved since.
    std::optional<DeviceSummary> at(quint64 changeCount) const;
    // Keeps the summary counted after the store answered that change count.
    void keep(quint64 changeCount, DeviceSummary summary);

private:
    std::optional<quint64> m_changeCount;
    DeviceSummary m_summary;
};

// One memo for the open local store, kept while it stays open (the summary it feeds is dropped
// after each visit of the recon screen); a new store starts an empty one. Null without a store.
extern const Provider<std::shared_ptr<DeviceSummaryMemo>> deviceSummaryMemoProvider;

} // namespace vorimo
