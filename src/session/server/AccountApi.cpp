/*
 * Builds the JSON body or path of an account call, sends it through the client and turns the
 * answer into one flat JSON object. Reads go through flattened, which takes a body that is no
 * object as an empty answer. Calls that change something go through confirmed, which first demands
 * a readable envelope, and the sign-ins add authAnswer on top of it. In the calls that answer
 * Json, a refusal travels as a mark inside the result until the caller passes it to
 * ensureAccepted; the sign-ins and platformGroups do that themselves.
 */
#include "session/server/AccountApi.h"

#include "data/errors/ApiException.h"
#include "data/util/JsonRead.h"
#include "session/net/ApiEnvelope.h"
#include "session/net/RequestUrl.h"
#include "session/server/ApiCalls.h"

namespace vorimo {

namespace {

using ApiCalls::text;
using ApiCalls::textOrNull;

// Awaits the request and flattens its answer; a transport failure becomes an ApiException.
QCoro::Task<Json> flattened(QCoro::Task<ApiResponse> call) {
    // Only a TransportFailure is translated here; any other exception leaves with its own type.
    try {
        const ApiResponse answer = co_await std::move(call);
        co_return AccountApi::flatten(answer.body);
    } catch (const TransportFailure& failure) {
        throw ApiException::fromTransportError(failure.error());
    }
}

// As flattened, for a call whose answer must confirm it (a sign-in, a change): one that cannot
// be read as the envelope (a proxy's or captive portal's page) fails instead of counting as done.
QCoro::Task<Json> confirmed(QCoro::Task<ApiResponse> call) {
    QCoro::Task<ApiResponse> answering = ApiCalls::response(std::move(call));
    const ApiResponse answer = co_await std::move(answering);
    // This test has to come before flatten, which turns a body that is no object into an empty
    // object without a refusal mark, and ensureAccepted would let that pass. The status goes into
    // the exception here because the flattened form no longer holds it.
    if (!ApiEnvelope::readable(answer.body))
        throw ApiException(ApiEnvelope::kUnreadableMessage, answer.status);
    co_return AccountApi::flatten(answer.body);
}

// The refusal check runs before the answer is read, so a refused sign-in fails with the server's
// message instead of reaching fromAnswer with whatever data came along.
QCoro::Task<AuthAnswer> authAnswer(QCoro::Task<ApiResponse> call) {
    const Json answer = co_await confirmed(std::move(call));
    AccountApi::ensureAccepted(answer);
    co_return AuthAnswer::fromAnswer(answer);
}

} // namespace

AccountApi::AccountApi(ApiClient apiClient)
    : m_apiClient(std::move(apiClient)) {}

// For example, {"success": false, "message": "Closed", "data": [1, 2]} becomes {"items": [1, 2],
// "_message": "Closed", "_failed": true}. The order matters: the data is copied first, so that the
// entries written after it win over entries of the same name in the data.
Json AccountApi::flatten(const Json& body) {
    Json out = Json::object();
    if (!body.is_object())
        return out;
    // A "data" that is null, a number or a text adds nothing: {"data": 5} gives an empty object.
    if (const auto data = body.find("data"); data != body.end()) {
        if (data->is_object())
            out = *data;
        else if (data->is_array())
            out["items"] = *data;
    }
    if (const auto message = body.find("message"); message != body.end() && !message->is_null())
        out["_message"] = text(JsonRead::textForm(*message));
    // Only the envelope marks a refusal, never an entry of the data.
    out.erase(kFailedKey);
    // Only the JSON value false counts. A missing "success", a null or the text "false" leaves the
    // answer unmarked, and readers then take it as accepted.
    if (const auto success = body.find("success");
        success != body.end() && success->is_boolean() && !success->get<bool>())
        out[kFailedKey] = true;
    return out;
}

// Hands back the same reference it was given, not a copy, so the result lives only as long as the
// caller's object.
const Json& AccountApi::ensureAccepted(const Json& flattened) {
    const auto mark = flattened.find(kFailedKey);
    if (mark == flattened.end() || !mark->is_boolean() || !mark->get<bool>())
        return flattened;
    const auto message = flattened.find("_message");
    // A message of blanks alone is trimmed to nothing and so falls back to kRequestFailed. This
    // local hides the text helper inside this method.
    QString text = message != flattened.end() && message->is_string()
                       ? QString::fromStdString(message->get<std::string>()).trimmed()
                       : QString();
    // No status is passed on, since the flattened answer does not carry one.
    throw ApiException(text.isEmpty() ? kRequestFailed : text);
}

QCoro::Task<Json> AccountApi::forgotPassword(QString email) {
    Json body = Json::object();
    body["email"] = text(email);
    return confirmed(m_apiClient.post(QStringLiteral("/v1/auth/forgot-password"), std::move(body)));
}

QCoro::Task<Json> AccountApi::resetPassword(QString email, QString code, QString password) {
    Json body = Json::object();
    body["email"] = text(email);
    body["code"] = text(code);
    body["password"] = text(password);
    return confirmed(m_apiClient.post(QStringLiteral("/v1/auth/reset-password"), std::move(body)));
}

// The new group may be signed in by this very answer, so it is read as an AuthAnswer; a refusal in
// a 2xx answer throws instead of returning.
QCoro::Task<AuthAnswer> AccountApi::registerGroup(QString groupName, QString name, QString email,
                                                  QString password, std::optional<QString> phone,
                                                  std::optional<QString> country) {
    Json body = Json::object();
    body["groupName"] = text(groupName);
    body["name"] = text(name);
    body["email"] = text(email);
    body["password"] = text(password);
    body["phone"] = textOrNull(phone);
    body["country"] = textOrNull(country);
    body["client"] = "mobile";
    return authAnswer(m_apiClient.post(QStringLiteral("/v1/auth/register"), std::move(body)));
}

QCoro::Task<AuthAnswer> AccountApi::verifyEmail(QString email, QString code) {
    Json body = Json::object();
    body["email"] = text(email);
    body["code"] = text(code);
    body["client"] = "mobile";
    return authAnswer(m_apiClient.post(QStringLiteral("/v1/auth/verify-email"), std::move(body)));
}

QCoro::Task<Json> AccountApi::resendCode(QString email) {
    Json body = Json::object();
    body["email"] = text(email);
    body["purpose"] = "verify";
    return confirmed(m_apiClient.post(QStringLiteral("/v1/auth/resend-code"), std::move(body)));
}

QCoro::Task<AuthAnswer> AccountApi::google(QString idToken) {
    // A sign-in of an existing account: the registration fields travel empty.
    Json body = Json::object();
    body["idToken"] = text(idToken);
    body["groupName"] = nullptr;
    body["phone"] = nullptr;
    body["country"] = nullptr;
    body["client"] = "mobile";
    return authAnswer(m_apiClient.post(QStringLiteral("/v1/auth/google"), std::move(body)));
}

QCoro::Task<Json> AccountApi::options() {
    return flattened(m_apiClient.get(QStringLiteral("/v1/auth/options")));
}

QCoro::Task<Json> AccountApi::users() {
    return flattened(m_apiClient.get(QStringLiteral("/v1/users")));
}

QCoro::Task<Json> AccountApi::createUser(QString email, QString password, QStringList roles,
                                         std::optional<QString> name, std::optional<QString> phone,
                                         bool changePasswordOnFirstLogon) {
    // Starting from an array rather than a null value makes an empty role list travel as [] and
    // not as null.
    Json roleList = Json::array();
    for (const QString& role : roles)
        roleList.push_back(text(role));
    Json body = Json::object();
    body["email"] = text(email);
    body["password"] = text(password);
    body["roles"] = std::move(roleList);
    body["name"] = textOrNull(name);
    body["phone"] = textOrNull(phone);
    body["changePasswordOnFirstLogon"] = changePasswordOnFirstLogon;
    return confirmed(m_apiClient.post(QStringLiteral("/v1/users"), std::move(body)));
}

// The id is text here, so it passes through pathSegment before it joins the path. The body goes
// out as given, with no check of its entries.
QCoro::Task<Json> AccountApi::updateUser(QString id, Json body) {
    return confirmed(m_apiClient.put(QStringLiteral("/v1/users/") + pathSegment(id), std::move(body)));
}

QCoro::Task<Json> AccountApi::platformStats() {
    return flattened(m_apiClient.get(QStringLiteral("/v1/platform/stats")));
}

// Unlike the other reads, this one checks for a refusal itself: the result is a plain list, which
// has no place for the mark, and a refused answer would otherwise look like a group list without
// entries. The list is found under "items", where flatten puts a "data" that is an array.
QCoro::Task<QList<Json>> AccountApi::platformGroups() {
    const Json answer = co_await flattened(m_apiClient.get(QStringLiteral("/v1/platform/groups")));
    ensureAccepted(answer);
    co_return JsonRead(answer).list("items", [](const Json& item) { return item; });
}

// One call serves both directions: true suspends the group and false lifts the suspension.
QCoro::Task<Json> AccountApi::suspendGroup(qint64 id, bool suspended) {
    Json body = Json::object();
    body["suspended"] = suspended;
    return confirmed(m_apiClient.post(QStringLiteral("/v1/platform/groups/%1/suspend").arg(pathSegment(id)),
                                      std::move(body)));
}

QCoro::Task<Json> AccountApi::platformSettings() {
    return flattened(m_apiClient.get(QStringLiteral("/v1/platform/settings")));
}

QCoro::Task<Json> AccountApi::savePlatformSettings(Json values) {
    return confirmed(m_apiClient.put(QStringLiteral("/v1/platform/settings"), std::move(values)));
}

} // namespace vorimo
