#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vorimo {

// What the device's store holds, as the recon screen's device card shows it.
struct DeviceSummary {
    // Each record kind's label with its number of rows, in the kinds' order.
    QList<std::pair<QString, int>> counts;
    // Rows of every kind whose key was made on the device and not yet replaced by the server's,
    // apart from those in doubt.
    int pendingCount = 0;
    // Rows made on the device that went up in an upload whose answer was lost: the server may hold
    // them, and the next sync tells.
    int inDoubtCount = 0;
    // The store's "last_sync_at" ("yyyy-MM-dd'T'HH:mm:ss", local time), none before a first sync.
    std::optional<QString> lastSyncAt;
    // The store's "chama_name", else its tenant.
    QString chamaName;
    // "SQLite database", or "In memory (web app)" for any other store.
    QString storeKind;
};

} // namespace vorimo
