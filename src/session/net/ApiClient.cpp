/*
 * Builds HTTP requests from a shared configuration and turns their outcomes into an answer or an
 * exception. The verb methods only pack their arguments into an ApiRequest and pass it to run.
 * That sets headers, body and limits, fetches a CSRF token first where the path needs one, and
 * hands the call to runHttpCall. A TransportError that comes back is thrown as TransportFailure,
 * after the 401 handler where that applies.
 */
#include "session/net/ApiClient.h"

#include "session/net/CancelToken.h"
#include "session/net/CsrfStep.h"
#include "session/net/HttpCall.h"

namespace vorimo {

// The client and its requests in flight each hold a share of this; being const, it cannot change
// under any of them.
struct ApiClient::Config {
    QString baseUrl;
    ApiClientOptions options;
};

ApiClient::ApiClient(QString baseUrl, ApiClientOptions options)
    : m_config(std::make_shared<const Config>(Config{std::move(baseUrl), std::move(options)})) {}

const QString& ApiClient::baseUrl() const {
    return m_config->baseUrl;
}

const std::optional<QString>& ApiClient::token() const {
    return m_config->options.token;
}

QCoro::Task<ApiResponse> ApiClient::get(const QString& path, QueryItems query, RequestOptions options) const {
    return run(m_config, ApiRequest{"GET", path, std::move(query), std::monostate{}, std::move(options)});
}

QCoro::Task<ApiResponse> ApiClient::post(const QString& path, std::optional<Json> body,
                                         RequestOptions options) const {
    ApiRequest request{"POST", path, {}, std::monostate{}, std::move(options)};
    // A body holding JSON null is still a body: run sends it as the text null, whereas no body
    // leaves call.body empty.
    if (body)
        request.body = std::move(*body);
    return run(m_config, std::move(request));
}

QCoro::Task<ApiResponse> ApiClient::postMultipart(const QString& path, MultipartForm form,
                                                  RequestOptions options) const {
    return run(m_config, ApiRequest{"POST", path, {}, std::move(form), std::move(options)});
}

QCoro::Task<ApiResponse> ApiClient::put(const QString& path, Json body, RequestOptions options) const {
    return run(m_config, ApiRequest{"PUT", path, {}, std::move(body), std::move(options)});
}

QCoro::Task<ApiResponse> ApiClient::del(const QString& path, RequestOptions options) const {
    return run(m_config, ApiRequest{"DELETE", path, {}, std::monostate{}, std::move(options)});
}

// Takes combinations the verb helpers do not offer, such as a POST with a query.
QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request) const {
    return run(m_config, std::move(request));
}

QCoro::Task<ApiResponse> ApiClient::run(std::shared_ptr<const Config> config, ApiRequest request) {
    // A reference into config, which the by-value shared pointer keeps alive across each co_await.
    const ApiClientOptions& options = config->options;

    HttpCall call;
    call.method = request.method;
    call.request = QNetworkRequest(requestUrl(config->baseUrl, request.path, request.query));
    call.request.setRawHeader("Accept", "application/json");
    call.request.setRawHeader("X-Client", "mobile");
    if (options.token && !options.token->isEmpty())
        call.request.setRawHeader("Authorization", "Bearer " + options.token->toUtf8());
    // The client's JSON content type goes with every request, a bodiless one included; a form
    // carries its own multipart type and boundary instead.
    if (auto* form = std::get_if<MultipartForm>(&request.body)) {
        call.body = std::move(*form);
    } else {
        call.request.setRawHeader("Content-Type", "application/json");
        if (const auto* json = std::get_if<Json>(&request.body))
            call.body = QByteArray::fromStdString(json->dump());
    }
    // An extra header replaces one of the same name set above. For a form, Content-Type and
    // MIME-Version are set later still, in wireRequest, and win over both.
    for (const auto& [name, value] : request.options.headers)
        call.request.setRawHeader(name, value);
    // The client's limits are the base. With the defaults, a receiveTimeout of 120 s replaces the
    // 45 s, while connect stays at 15 s and send at 30 s; a given zero lifts the limit.
    call.limits = options.timeouts;
    if (request.options.receiveTimeout)
        call.limits.receive = *request.options.receiveTimeout;
    if (request.options.totalTimeout)
        call.limits.total = *request.options.totalTimeout;
    call.cancel = request.options.cancel;
    call.rawBytes = request.options.rawBytes;
    call.getAfterRedirect = request.options.getAfterRedirect;

    // The fetch runs under its own limits and before runHttpCall starts the deadline, so its time
    // does not count towards call.limits.total. It shares the caller's cancel token: a cancel
    // during the fetch yields no CSRF token, and the post then ends as cancelled before it is
    // sent, as long as the token object lives.
    if (request.method == "POST" && isCsrfProtected(request.path)) {
        QCoro::Task<std::optional<QString>> fetching =
            fetchCsrfToken(config->baseUrl, options.csrfTimeouts, request.options.cancel.data());
        const std::optional<QString> csrf = co_await std::move(fetching);
        if (csrf)
            call.request.setRawHeader("X-CSRF-Token", csrf->toUtf8());
    }

    // The task and its result in named locals, and no early co_return from a nested scope: gcc 12
    // destroys the by-value parameters twice otherwise.
    QCoro::Task<ReplyOutcome> exchange = runHttpCall(std::move(call));
    ReplyOutcome outcome = co_await std::move(exchange);
    if (std::holds_alternative<TransportError>(outcome)) {
        TransportError error = std::get<TransportError>(std::move(outcome));
        // The handler may drop the client that made this request; the share of the configuration
        // held here keeps the handler itself alive while it runs.
        if (error.hasResponse && error.status == 401 && options.token && options.onUnauthorized)
            options.onUnauthorized();
        throw TransportFailure(std::move(error));
    }
    co_return std::get<ApiResponse>(std::move(outcome));
}

ApiClient createApiClient(QString baseUrl, ApiClientOptions options) {
    return ApiClient(std::move(baseUrl), std::move(options));
}

} // namespace vorimo
