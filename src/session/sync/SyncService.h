#pragma once

#include "data/exchange/ReconReport.h"
#include "data/store/ChamaStore.h"
#include "data/util/Clock.h"
#include "data/util/Json.h"
#include "session/auth/CoreConnection.h"
#include "session/net/ApiClient.h"
#include "session/sync/SyncOutcome.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace vorimo {

// How long the sync's two long calls may take. The export and the import carry the group's whole
// record set. Each of them ends within its limit in total, however slowly its answer trickles in.
struct SyncLimits {
    std::chrono::milliseconds exportLimit{std::chrono::seconds(180)};
    std::chrono::milliseconds importLimit{std::chrono::seconds(300)};
};

// One sync (or comparison) between the open group's store and the group's server, through the
// group's core connection. It keeps nothing between calls: what a sync leaves behind is in the
// store (the server's keys, the applied records, the meta value "last_sync_at").
//
// Failures are ApiExceptions (a 401 marked unauthorized: the client has no 401 handler, so the
// caller decides), and ExchangeFormatError for a server file that is no exchange document.
class SyncService final {
public:
    using Progress = std::function<void(const QString&)>;

    static inline const QString kUnexpectedExport =
        QStringLiteral("The server returned an unexpected export.");
    static inline const QString kUnexpectedImport =
        QStringLiteral("The server returned an unexpected answer to the records sent.");
    static inline const QString kLastSyncMeta = QStringLiteral("last_sync_at");
    // An upload the server turned away with a redirect: it did not take the records.
    static inline const QString kUploadRedirected =
        QStringLiteral("The server sent the upload elsewhere and did not take it: the records wait for "
                       "the next sync. If this goes on, check the server address.");
    // An export the client does not follow: to another address (the sign-in would go with it), or
    // round and round within the server.
    static inline const QString kExportRedirectedElsewhere =
        QStringLiteral("The server sent the request for its records to another address, which this app "
                       "does not follow. Check the server address.");
    static inline const QString kExportRedirectLoop =
        QStringLiteral("The server sent the request for its records round in a loop. Try again later, or "
                       "check the server address.");
    // A failure after the records went out, when the server may have stored them.
    static inline const QString kUploadUnsettled =
        QStringLiteral("The server may have received the records, but its answer did not arrive: the "
                       "next sync will settle it.");

    SyncService(std::shared_ptr<ChamaStore> store, ApiClient apiClient, bool canImport,
                std::shared_ptr<const Clock> clock = Clock::system(), SyncLimits limits = {});

    // The server's exchange document: "data" of GET "/v1/exchange/export".
    QCoro::Task<Json> serverExport() const;
    // The store against a fresh export. Changes nothing.
    QCoro::Task<ReconReport> recon() const;
    // One sync: compares with the server, uploads what the server lacks or holds at a lower rank
    // (when the account may import), takes the server's keys for the device's new records,
    // applies the server's file after the upload, stamps "last_sync_at" and reconciles. Each write
    // waits for the store's write turn (an import applying ends first). When the
    // upload fails nothing is downloaded and nothing is stamped.
    //
    // The upload is sent once, and only its own 2xx envelope answers it: one the server turns
    // away with a redirect fails with kUploadRedirected, its records waiting, not in doubt.
    // Until its answer has come, its device-made records are in doubt
    // (UploadDoubt): the next sync first takes the server's copies of them as theirs (counted in
    // newCodes, and in sent: they went up), before it works out what to send.
    //
    // One sync at a time per group: a call made while another sync of the same group runs shares
    // that one's outcome (and its progress lines from then on) when it runs with the same server,
    // token and import right; otherwise it waits for that one to end and then runs by itself.
    QCoro::Task<SyncOutcome> sync(Progress onProgress = {}) const;

    const std::shared_ptr<ChamaStore>& store() const { return m_store; }
    const ApiClient& apiClient() const { return m_apiClient; }
    bool canImport() const { return m_canImport; }

private:
    std::shared_ptr<ChamaStore> m_store;
    ApiClient m_apiClient;
    bool m_canImport;
    std::shared_ptr<const Clock> m_clock;
    SyncLimits m_limits;
};

// A service over the store and a client for the connection's server and token, without a 401
// handler (a refused connection must not end the local session).
SyncService syncServiceFor(std::shared_ptr<ChamaStore> store, const CoreConnection& connection,
                           std::shared_ptr<const Clock> clock = Clock::system(), SyncLimits limits = {});

} // namespace vorimo
