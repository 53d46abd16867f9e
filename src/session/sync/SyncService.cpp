#include "session/sync/SyncService.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/UploadDoubt.h"
#include "data/util/JsonRead.h"
#include "session/net/ApiEnvelope.h"
#include "session/net/CancelToken.h"
#include "session/server/ServerAmounts.h"
#include "session/sync/ServerKeys.h"
#include "session/sync/SyncGate.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace vorimo {
namespace {

// The call's limit holds for the whole call, not only between two bytes of the answer.
RequestOptions syncCall(std::chrono::milliseconds timeout, const QPointer<CancelToken>& cancel) {
    RequestOptions options;
    options.receiveTimeout = timeout;
    options.totalTimeout = timeout;
    options.cancel = cancel;
    return options;
}

void stopWhenEnded(const QPointer<CancelToken>& cancel) {
    if (cancel && cancel->isCancelled())
        throw ApiException(ApiException::kCancelledMessage);
}

// How a failed export is told: a redirect the client does not follow says where it led.
ApiException exportFailure(const TransportError& error) {
    switch (error.redirect) {
    case TransportError::Redirect::OtherOrigin:
        return ApiException(SyncService::kExportRedirectedElsewhere, error.status);
    case TransportError::Redirect::SameOrigin:
        return ApiException(SyncService::kExportRedirectLoop, error.status);
    case TransportError::Redirect::None:
        break;
    }
    return ApiException::fromTransportError(error);
}

QCoro::Task<ApiResponse> answered(QCoro::Task<ApiResponse> call) {
    try {
        co_return co_await std::move(call);
    } catch (const TransportFailure& failure) {
        throw exportFailure(failure.error());
    }
}

QCoro::Task<Json> fetchExport(ApiClient client, std::chrono::milliseconds limit,
                              QPointer<CancelToken> cancel = {}) {
    // Named locals: gcc 12 destroys temporaries of a co_await expression twice.
    RequestOptions options = syncCall(limit, cancel);
    QCoro::Task<ApiResponse> call =
        client.get(QStringLiteral("/v1/exchange/export"), QueryItems(), std::move(options));
    const ApiResponse answer = co_await answered(std::move(call));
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

// How a failed upload is told. The server may have stored what went out before an answer that
// never came, or came cut off or garbled: saying it was not reached would be wrong, and the next
// sync settles it. A refusal the server itself gave (a client error with its message, an ended
// session) is told as it is.
ApiException uploadFailure(const TransportError& error) {
    const ApiException plain = ApiException::fromTransportError(error);
    const bool refused = error.status && *error.status >= 400 && *error.status < 500 && *error.status != 408;
    if (!error.requestSent || refused)
        return plain;
    ApiException unsettled(SyncService::kUploadUnsettled, error.status);
    return plain.network() ? unsettled.withNetwork() : unsettled;
}

// The import's own answer, or the redirect by which the server turned the upload away (any
// other failure is thrown as uploadFailure tells it).
struct UploadReply {
    ApiResponse answer;
    std::optional<int> redirectedBy;
};

// A redirect is no answer to an upload: the server asks for it elsewhere (307, 308: not acted
// on), or points at some other page (301, 302, 303), which is not what the import answers. The
// client followed what it may follow; what is left was not taken.
UploadReply turnedAway(const TransportError& error) {
    const bool redirect = error.hasResponse && error.status &&
                          (*error.status == 301 || *error.status == 302 || *error.status == 303 ||
                           *error.status == 307 || *error.status == 308);
    if (!redirect)
        throw uploadFailure(error);
    UploadReply reply;
    reply.redirectedBy = error.status;
    return reply;
}

QCoro::Task<UploadReply> uploaded(QCoro::Task<ApiResponse> call) {
    UploadReply reply;
    try {
        ApiResponse answer = co_await std::move(call);
        reply.answer = std::move(answer);
    } catch (const TransportFailure& failure) {
        reply = turnedAway(failure.error());
    }
    co_return reply;
}

QString notSentText(qint64 count) {
    return QString::number(count) +
           QStringLiteral(" record(s) on this device were not sent: the server account you connected with "
                          "cannot import. Connect as the treasurer or an administrator.");
}

QCoro::Task<SyncOutcome> runSync(std::shared_ptr<ChamaStore> store, ApiClient client, bool canImport,
                                 std::shared_ptr<const Clock> clock, SyncLimits limits,
                                 SyncGate::Progress progress, QPointer<CancelToken> cancel) {
    const auto tell = [&progress](const QString& line) {
        if (progress)
            progress(line);
    };
    SyncOutcome outcome;
    tell(QStringLiteral("Comparing with the server"));
    const Json before = co_await fetchExport(client, limits.exportLimit, cancel);
    stopWhenEnded(cancel);

    // What an earlier upload left in doubt is settled against the server's copies first: a record
    // the server stored is renamed to its key, and so neither sent nor received again.
    WriteTurn::Awaiter settling = store->writeTurn()->wait();
    co_await settling;
    stopWhenEnded(cancel);
    // The records settled did go up: the server stored them with the lost upload. An account that
    // may not send leaves the rest in doubt: they are not sent now, so nothing is learnt of them.
    const int settled =
        UploadDoubt::settle(*store, before, canImport ? UploadDoubt::Copy::Whole : UploadDoubt::Copy::Some);
    outcome.newCodes = settled;
    outcome.sent = settled;

    Json upload = Exchange::outgoing(*store, before, *clock);
    const qint64 pending = upload.value("count", qint64(0));
    upload.erase("count");

    if (pending > 0 && canImport) {
        tell(QStringLiteral("Sending ") + QString::number(pending) +
             QStringLiteral(" record(s) to the server"));
        // In doubt from before the first byte goes until the answer has told their keys.
        // The server's keys of the moment go with it: what the server held before cannot be a copy.
        UploadDoubt::Doubt inDoubt = UploadDoubt::ofUpload(upload, before, UploadDoubt::load(*store));
        WriteTurn::Awaiter marking = store->writeTurn()->wait();
        co_await marking;
        stopWhenEnded(cancel);
        const UploadDoubt::Doubt earlier = UploadDoubt::load(*store);
        UploadDoubt::save(*store, inDoubt);
        RequestOptions options = syncCall(limits.importLimit, cancel);
        // Only the import's own place answers for the records: no GET elsewhere stands for it.
        options.getAfterRedirect = false;
        QCoro::Task<ApiResponse> call =
            client.post(QStringLiteral("/v1/exchange/import"), upload, std::move(options));
        QCoro::Task<UploadReply> sending = uploaded(std::move(call));
        UploadReply reply = co_await std::move(sending);
        if (reply.redirectedBy) {
            // Turned away, not taken: the records wait to be sent again, in doubt no more.
            WriteTurn::Awaiter unmarking = store->writeTurn()->wait();
            co_await unmarking;
            UploadDoubt::save(*store, earlier);
            throw ApiException(SyncService::kUploadRedirected, reply.redirectedBy);
        }
        ApiResponse answer = std::move(reply.answer);
        // The words some writers put for figures JSON has no number for do not garble the answer.
        answer.body = ServerAmounts::readableBody(answer);
        ImportAnswer imported;
        try {
            imported = readImport(answer);
        } catch (const ApiException& e) {
            // A garbled answer tells nothing of what the server did; its own refusal does.
            if (ApiEnvelope::failed(answer.body))
                throw;
            throw ApiException(SyncService::kUploadUnsettled, e.statusCode());
        }
        for (const QString& error : imported.errors)
            outcome.problems.append(QStringLiteral("Server: ") + error);
        // An import applying on another connection ends first (the store's write turn).
        WriteTurn::Awaiter renaming = store->writeTurn()->wait();
        co_await renaming;
        const ServerKeysResult keys = ServerKeys::apply(*store, imported.mapping);
        outcome.newCodes += keys.renamed;
        outcome.problems.append(keys.problems);
        outcome.sent += imported.created + imported.updated;
        // What the answer gave no key for may still be on the server under one: it stays in doubt.
        UploadDoubt::answered(*store, inDoubt, imported.mapping);
        UploadDoubt::save(*store, inDoubt);
    } else if (pending > 0) {
        outcome.notSent = notSentText(pending);
    }

    tell(QStringLiteral("Receiving what this device is missing"));
    const Json after = co_await fetchExport(client, limits.exportLimit, cancel);
    WriteTurn::Awaiter applying = store->writeTurn()->wait();
    co_await applying;
    stopWhenEnded(cancel);
    const ApplyResult applied = Exchange::apply(*store, after, *clock);
    outcome.received = applied.created;
    outcome.updated = applied.updated;
    outcome.problems.append(applied.problems);
    // What was settled on content alone, by this sync or since the last one, is told now.
    outcome.notices = UploadDoubt::takeNotices(*store);
    store->setMeta(SyncService::kLastSyncMeta, Exchange::now(*clock));

    tell(QStringLiteral("Checking the result"));
    outcome.report = Exchange::recon(*store, after, *clock);
    co_return outcome;
}

} // namespace

SyncService::SyncService(std::shared_ptr<ChamaStore> store, ApiClient apiClient, bool canImport,
                         std::shared_ptr<const Clock> clock, SyncLimits limits)
    : m_store(std::move(store))
    , m_apiClient(std::move(apiClient))
    , m_canImport(canImport)
    , m_clock(std::move(clock))
    , m_limits(limits) {}

QCoro::Task<Json> SyncService::serverExport() const {
    return fetchExport(m_apiClient, m_limits.exportLimit);
}

QCoro::Task<ReconReport> SyncService::recon() const {
    // Free of this object: the copies live in the coroutine frame.
    auto compare = [](std::shared_ptr<ChamaStore> store, ApiClient client, std::shared_ptr<const Clock> clock,
                      std::chrono::milliseconds limit) -> QCoro::Task<ReconReport> {
        const Json there = co_await fetchExport(client, limit);
        co_return Exchange::recon(*store, there, *clock);
    };
    return compare(m_store, m_apiClient, m_clock, m_limits.exportLimit);
}

QCoro::Task<SyncOutcome> SyncService::sync(Progress onProgress) const {
    SyncGate::Body body = [store = m_store, client = m_apiClient, canImport = m_canImport, clock = m_clock,
                           limits = m_limits](SyncGate::Progress progress, QPointer<CancelToken> cancel) {
        return runSync(store, client, canImport, clock, limits, std::move(progress), std::move(cancel));
    };
    SyncIdentity identity{m_apiClient.baseUrl(), m_apiClient.token().value_or(QString()), m_canImport};
    return SyncGate::run(m_store->tenant(), std::move(identity), std::move(onProgress), std::move(body));
}

SyncService syncServiceFor(std::shared_ptr<ChamaStore> store, const CoreConnection& connection,
                           std::shared_ptr<const Clock> clock, SyncLimits limits) {
    ApiClientOptions options;
    options.token = connection.token;
    return SyncService(std::move(store), createApiClient(connection.serverUrl, std::move(options)),
                       connection.canImport, std::move(clock), limits);
}

} // namespace vorimo
