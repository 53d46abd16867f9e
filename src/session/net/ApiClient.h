#pragma once

#include "data/util/Json.h"
#include "session/net/ApiResponse.h"
#include "session/net/CancelToken.h"
#include "session/net/HttpTimeouts.h"
#include "session/net/MultipartForm.h"
#include "session/net/RequestUrl.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vorimo {

// What a client is made with. Token and 401 handler are independent of each other.
struct ApiClientOptions {
    // The session's bearer token. An empty token sends no "Authorization" header but still counts
    // as a token for the 401 handler.
    std::optional<QString> token;
    // Called (not awaited) once per request that fails with status 401, before the caller sees the
    // failure, and only on a client made with a token.
    std::function<void()> onUnauthorized;
    HttpTimeouts timeouts;
    // The limits of the CSRF token fetch that precedes the protected posts.
    HttpTimeouts csrfTimeouts{std::chrono::seconds(15), std::chrono::milliseconds(0),
                              std::chrono::seconds(15)};
};

// Per-request choices.
struct RequestOptions {
    HeaderList headers;    // extra headers, set after the client's own
    bool rawBytes = false; // keep the answer as bytes (ApiResponse::bytes), no JSON decoding
    std::optional<std::chrono::milliseconds> receiveTimeout; // this call only (the sync's long calls)
    std::optional<std::chrono::milliseconds> totalTimeout;   // the whole call, this call only
    QPointer<CancelToken> cancel;                            // aborts the request as "cancelled"
    // A write answered 301, 302 or 303 within the origin is asked for there as a GET, whose answer
    // is the call's; off, that redirect is the call's failure (an answer only the write's own
    // place can give).
    bool getAfterRedirect = true;
};

// One request in full; the verb helpers of ApiClient build these.
struct ApiRequest {
    QByteArray method = "GET";
    QString path; // from the version segment on: "/v1/members"
    QueryItems query;
    std::variant<std::monostate, Json, MultipartForm> body;
    RequestOptions options;
};

// The HTTP client of the group server. Every request carries "Accept: application/json",
// "X-Client: mobile" and, with a non-empty token, "Authorization: Bearer <token>"; posts to the
// sign-in, registration, verification and password-reset paths first fetch a fresh CSRF token from
// "/v1/auth/csrf" and send it as "X-CSRF-Token" (a failed fetch only leaves the header out).
//
// Each request answers an ApiResponse for a status from 200 to 299 and throws TransportFailure for
// anything else (another status, a time-out, a cancel, no connection); callers turn that into
// ApiException::fromTransportError. Copies share one configuration; several requests may be in
// flight at once, and a request in flight keeps what it needs even when the client goes away.
class ApiClient final {
public:
    ApiClient(QString baseUrl, ApiClientOptions options = {});

    const QString& baseUrl() const;
    const std::optional<QString>& token() const;

    QCoro::Task<ApiResponse> get(const QString& path, QueryItems query = {},
                                 RequestOptions options = {}) const;
    // Without a body the post is sent empty.
    QCoro::Task<ApiResponse> post(const QString& path, std::optional<Json> body = std::nullopt,
                                  RequestOptions options = {}) const;
    QCoro::Task<ApiResponse> postMultipart(const QString& path, MultipartForm form,
                                           RequestOptions options = {}) const;
    QCoro::Task<ApiResponse> put(const QString& path, Json body, RequestOptions options = {}) const;
    QCoro::Task<ApiResponse> del(const QString& path, RequestOptions options = {}) const;
    QCoro::Task<ApiResponse> send(ApiRequest request) const;

private:
    struct Config;
    // A free-standing coroutine, so a request in flight never touches a destroyed client.
    static QCoro::Task<ApiResponse> run(std::shared_ptr<const Config> config, ApiRequest request);

    std::shared_ptr<const Config> m_config;
};

// The one factory of clients. Performs no request and never fails.
ApiClient createApiClient(QString baseUrl, ApiClientOptions options = {});

} // namespace vorimo
