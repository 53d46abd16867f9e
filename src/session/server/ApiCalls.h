#pragma once

#include "data/util/Json.h"
#include "data/util/JsonRead.h"
#include "session/net/ApiResponse.h"
#include "session/net/RequestUrl.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>
#include <utility>

namespace vorimo::ApiCalls {

// Awaits one request of the group data interface and answers the envelope's payload ("data" of
// an object body, else the body itself). A body whose "success" is the bool false throws
// ApiException with the server's message, or "The request failed.", and the status; a transport
// failure is rethrown as ApiException::fromTransportError. An answer holding an amount out of
// range throws as ServerAmounts::check says (reads only: a write's answer comes after the write).
QCoro::Task<Json> send(QCoro::Task<ApiResponse> call);

// As send, for a call whose answer must confirm it (a write, the restore of a session): an answer
// that cannot be read as the envelope (a proxy's or captive portal's page, an empty body) throws
// ApiException with ApiEnvelope::kUnreadableMessage instead of counting as success.
QCoro::Task<Json> sendConfirmed(QCoro::Task<ApiResponse> call);

// As sendConfirmed, for a write: the server answered after acting, so figures out of range in
// its answer (a number past a double's range included, read as ServerAmounts::readableBody reads
// it) do not make the write a failure; the caller shows none of them that is no figure.
QCoro::Task<Json> sendWrite(QCoro::Task<ApiResponse> call);

// As sendWrite, but answers the envelope's "message" text (empty when there is none).
QCoro::Task<QString> message(QCoro::Task<ApiResponse> call);

// Awaits the request with no envelope test; a transport failure becomes an ApiException.
QCoro::Task<ApiResponse> response(QCoro::Task<ApiResponse> call);

// An object copied as it is; any other value gives an empty object.
Json object(const Json& value);

// The list under key of object(value), each object element read with fromJson.
template <class FromJson> auto listOf(const Json& value, std::string_view key, FromJson&& fromJson) {
    const Json obj = object(value);
    return JsonRead(obj).list(key, std::forward<FromJson>(fromJson));
}

// A query of one entry; without a value it is left out, while an empty text is sent empty.
QueryItems query(const QString& key, const std::optional<QString>& value);

// Request date formats: "yyyy-MM-dd", and "yyyy-MM-dd HH:mm" for a meeting's date and time.
QString day(const QDate& date);
QString dateTime(const QDateTime& dateTime);

Json text(const QString& value);
Json textOrNull(const std::optional<QString>& value);
Json idOrNull(const std::optional<qint64>& value);

// The file name of a "content-disposition" header: the first filename= with an optional double
// quote, up to a quote or a semicolon; none when the header holds no such name.
std::optional<QString> dispositionFileName(const QByteArray& header);

} // namespace vorimo::ApiCalls
