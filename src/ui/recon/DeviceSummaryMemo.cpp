/*
 * Holds a single summary under the change count it was taken at; keep() replaces the one before,
 * and at() answers for an equal count alone.
 */
#include "ui/recon/DeviceSummaryMemo.h"

#include "session/auth/SessionProviders.h"

namespace vorimo {

std::optional<DeviceSummary> DeviceSummaryMemo::at(quint64 changeCount) const {
    // An empty optional equals no number, so a new memo ends here too.
    if (m_changeCount != changeCount)
        return std::nullopt;
    return m_summary;
}

void DeviceSummaryMemo::keep(quint64 changeCount, DeviceSummary summary) {
    m_changeCount = changeCount;
    m_summary = std::move(summary);
}

const Provider<std::shared_ptr<DeviceSummaryMemo>>
    deviceSummaryMemoProvider([](Ref& ref) -> std::shared_ptr<DeviceSummaryMemo> {
        if (!ref.watch(localStoreProvider))
            return nullptr;
        return std::make_shared<DeviceSummaryMemo>();
    });

} // namespace vorimo
