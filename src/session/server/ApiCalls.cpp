/*
 * Awaits a request and reduces its answer to the payload or message the caller needs, with helpers
 * for the values that go into requests. Each awaiting function goes through response first, so
 * callers see a transport failure as an ApiException; they differ in how strictly they then test
 * the envelope and the amounts.
 */
#include "session/server/ApiCalls.h"

#include "data/errors/ApiException.h"
#include "session/net/ApiEnvelope.h"
#include "session/server/ServerAmounts.h"

#include <QRegularExpression>

namespace vorimo::ApiCalls {

QCoro::Task<Json> send(QCoro::Task<ApiResponse> call) {
    const ApiResponse answer = co_await response(std::move(call));
    // The envelope is unwrapped before the amounts are checked, so a refusal is reported with the
    // server's message even if its figures are out of range.
    Json data = ApiEnvelope::unwrap(answer);
    ServerAmounts::check(answer);
    co_return data;
}

QCoro::Task<Json> sendConfirmed(QCoro::Task<ApiResponse> call) {
    const ApiResponse answer = co_await response(std::move(call));
    co_return ApiEnvelope::unwrapConfirmed(answer);
}

QCoro::Task<Json> sendWrite(QCoro::Task<ApiResponse> call) {
    ApiResponse answer = co_await response(std::move(call));
    // The body has to be replaced before the envelope test, which would otherwise judge the body
    // as it first arrived.
    answer.body = ServerAmounts::readableBody(answer);
    co_return ApiEnvelope::unwrapConfirmed(answer);
}

QCoro::Task<QString> message(QCoro::Task<ApiResponse> call) {
    ApiResponse answer = co_await response(std::move(call));
    answer.body = ServerAmounts::readableBody(answer);
    ApiEnvelope::unwrapConfirmed(answer); // throws for "success": false or no envelope
    co_return ApiEnvelope::message(answer.body).value_or(QString());
}

QCoro::Task<ApiResponse> response(QCoro::Task<ApiResponse> call) {
    try {
        co_return co_await std::move(call);
    } catch (const TransportFailure& failure) {
        throw ApiException::fromTransportError(failure.error());
    }
}

Json object(const Json& value) {
    return value.is_object() ? value : Json::object();
}

QueryItems query(const QString& key, const std::optional<QString>& value) {
    QueryItems out;
    if (value)
        out.push_back({key, *value});
    return out;
}

QString day(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Hours run from 00 to 23 and seconds are cut, not rounded: 14:05:59 is sent as 14:05.
QString dateTime(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

Json text(const QString& value) {
    return value.toStdString();
}

Json textOrNull(const std::optional<QString>& value) {
    return value ? text(*value) : Json();
}

// Only an absent id becomes null; an id of 0 is sent as 0.
Json idOrNull(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json();
}

// The header attachment; filename="may report.pdf" gives may report.pdf, while filename="" gives
// none, because the pattern needs at least one character.
std::optional<QString> dispositionFileName(const QByteArray& header) {
    static const QRegularExpression pattern(QStringLiteral("filename=\"?([^\";]+)\"?"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace vorimo::ApiCalls
