#include "session/sync/SyncService.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/util/JsonRead.h"
#include "session/net/ApiEnvelope.h"
#include "session/sync/ServerKeys.h"
#include "session/sync/SyncGate.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vorimo {
namespace {

RequestOptions withReceiveTimeout(std::chrono::milliseconds timeout) {
    RequestOptions options;
    options.receiveTimeout = timeout;
    return options;
}

QCoro::Task<ApiResponse> answered(QCoro::Task<ApiResponse> call) {
    try {
        co_return co_await std::move(call);
    } catch (const TransportFailure& failure) {
        throw ApiException::fromTransportError(failure.error());
    }
}

QCoro::Task<Json> fetchExport(ApiClient client) {
    const ApiResponse answer = co_await answered(client.get(
        QStringLiteral("/v1/exchange/export"), {}, withReceiveTimeout(SyncService::kExportReceiveTimeout)));
    const Json& body = answer.body;
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object())
        throw ApiException(SyncService::kUnexpectedExport);
    co_return body["data"];
}

// What the server did with an upload.
struct ImportAnswer {
    int created = 0;
    int updated = 0;
    QStringList errors;
    Json mapping;
};

int wholeNumber(const JsonRead& read, std::string_view key) {
    return static_cast<int>(std::clamp<qint64>(read.integer(key), 0, std::numeric_limits<int>::max()));
}

ImportAnswer readImport(const ApiResponse& answer) {
    const Json& body = answer.body;
    if (ApiEnvelope::failed(body))
        throw ApiException(ApiEnvelope::message(body).value_or(SyncService::kUnexpectedImport),
                           answer.status);
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object())
        throw ApiException(SyncService::kUnexpectedImport);
    const Json& data = body["data"];
    const JsonRead read(data);
    ImportAnswer out;
    out.created = wholeNumber(read, "created");
    out.updated = wholeNumber(read, "updated");
    if (const Json* errors = read.value("errors"); errors && errors->is_array())
        for (const Json& error : *errors)
            out.errors.append(JsonRead::textForm(error));
    if (const Json* mapping = read.value("mapping"))
        out.mapping = *mapping;
    return out;
}

QString notSentText(qint64 count) {
    return QString::number(count) +
           QStringLiteral(" record(s) on this device were not sent: the server account you connected with "
                          "cannot import. Connect as the treasurer or an administrator.");
}

QCoro::Task<SyncOutcome> runSync(std::shared_ptr<ChamaStore> store, ApiClient client, bool canImport,
                                 std::shared_ptr<const Clock> clock, SyncGate::Progress progress) {
    const auto tell = [&progress](const QString& line) {
        if (progress)
            progress(line);
    };
    SyncOutcome outcome;
    tell(QStringLiteral("Comparing with the server"));
    const Json before = co_await fetchExport(client);

    Json upload = Exchange::outgoing(*store, before, *clock);
    const qint64 pending = upload.value("count", qint64(0));
    upload.erase("count");

    if (pending > 0 && canImport) {
        tell(QStringLiteral("Sending ") + QString::number(pending) +
             QStringLiteral(" record(s) to the server"));
        const ApiResponse answer =
            co_await answered(client.post(QStringLiteral("/v1/exchange/import"), upload,
                                          withReceiveTimeout(SyncService::kImportReceiveTimeout)));
        const ImportAnswer imported = readImport(answer);
        for (const QString& error : imported.errors)
            outcome.problems.append(QStringLiteral("Server: ") + error);
        // An import applying on another connection ends first (the store's write turn).
        WriteTurn::Awaiter renaming = store->writeTurn()->wait();
        co_await renaming;
        const ServerKeysResult keys = ServerKeys::apply(*store, imported.mapping);
        outcome.newCodes = keys.renamed;
        outcome.problems.append(keys.problems);
        outcome.sent = imported.created + imported.updated;
    } else if (pending > 0) {
        outcome.notSent = notSentText(pending);
    }

    tell(QStringLiteral("Receiving what this device is missing"));
    const Json after = co_await fetchExport(client);
    WriteTurn::Awaiter applying = store->writeTurn()->wait();
    co_await applying;
    const ApplyResult applied = Exchange::apply(*store, after, *clock);
    outcome.received = applied.created;
    outcome.updated = applied.updated;
    outcome.problems.append(applied.problems);
    store->setMeta(SyncService::kLastSyncMeta, Exchange::now(*clock));

    tell(QStringLiteral("Checking the result"));
    outcome.report = Exchange::recon(*store, after, *clock);
    co_return outcome;
}

} // namespace

SyncService::SyncService(std::shared_ptr<ChamaStore> store, ApiClient apiClient, bool canImport,
                         std::shared_ptr<const Clock> clock)
    : m_store(std::move(store))
    , m_apiClient(std::move(apiClient))
    , m_canImport(canImport)
    , m_clock(std::move(clock)) {}

QCoro::Task<Json> SyncService::serverExport() const {
    return fetchExport(m_apiClient);
}

QCoro::Task<ReconReport> SyncService::recon() const {
    // Free of this object: the copies live in the coroutine frame.
    auto compare = [](std::shared_ptr<ChamaStore> store, ApiClient client,
                      std::shared_ptr<const Clock> clock) -> QCoro::Task<ReconReport> {
        const Json there = co_await fetchExport(client);
        co_return Exchange::recon(*store, there, *clock);
    };
    return compare(m_store, m_apiClient, m_clock);
}

QCoro::Task<SyncOutcome> SyncService::sync(Progress onProgress) const {
    SyncGate::Body body = [store = m_store, client = m_apiClient, canImport = m_canImport,
                           clock = m_clock](SyncGate::Progress progress) {
        return runSync(store, client, canImport, clock, std::move(progress));
    };
    SyncIdentity identity{m_apiClient.baseUrl(), m_apiClient.token().value_or(QString()), m_canImport};
    return SyncGate::run(m_store->tenant(), std::move(identity), std::move(onProgress), std::move(body));
}

SyncService syncServiceFor(std::shared_ptr<ChamaStore> store, const CoreConnection& connection,
                           std::shared_ptr<const Clock> clock) {
    ApiClientOptions options;
    options.token = connection.token;
    return SyncService(std::move(store), createApiClient(connection.serverUrl, std::move(options)),
                       connection.canImport, std::move(clock));
}

} // namespace vorimo
