/*
 * Decides by path which posts need a CSRF token and fetches that token with a GET; ApiClient::run
 * calls the two in that order before the post itself. The fetch checks the answer level by level
 * and gives none at the first that does not fit.
 */
#include "session/net/CsrfStep.h"

#include "session/net/HttpCall.h"
#include "session/net/RequestUrl.h"

#include <QRegularExpression>

namespace vorimo {

bool isCsrfProtected(const QString& path) {
    // Anchored at the end only: "/v1/auth/login" matches whatever the version segment,
    // "/v1/auth/login/" does not.
    static const QRegularExpression protectedPath(
        QStringLiteral("auth/(login|google|register|verify-email|resend-code|forgot-password|reset-password|"
                       "otp/verify|otp/resend|password/forgot|password/reset)$"));
    return protectedPath.match(path).hasMatch();
}

QCoro::Task<std::optional<QString>> fetchCsrfToken(QString baseUrl, HttpTimeouts limits,
                                                   CancelToken* cancel) {
    HttpCall call;
    call.method = "GET";
    call.request = QNetworkRequest(requestUrl(baseUrl, QStringLiteral("/v1/auth/csrf")));
    call.request.setRawHeader("Accept", "application/json");
    call.limits = limits;
    // Stored as a QPointer before the first co_await, so the token object may be destroyed while
    // the fetch runs.
    call.cancel = cancel;
    QCoro::Task<ReplyOutcome> exchange = runHttpCall(std::move(call));
    const ReplyOutcome outcome = co_await std::move(exchange);

    const auto* response = std::get_if<ApiResponse>(&outcome);
    if (!response || !response->body.is_object())
        co_return std::nullopt;
    const auto data = response->body.find("data");
    if (data == response->body.end() || !data->is_object())
        co_return std::nullopt;
    const auto token = data->find("token");
    // The type is tested before get, which throws on anything but a string: a token of 5 gives
    // none.
    if (token == data->end() || !token->is_string())
        co_return std::nullopt;
    co_return QString::fromStdString(token->get<std::string>());
}

} // namespace vorimo
