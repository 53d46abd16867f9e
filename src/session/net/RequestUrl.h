#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

namespace vorimo {

// Query entries in the order they are sent; an empty value is sent as "key=".
using QueryItems = QList<std::pair<QString, QString>>;

// The request URL: the base URL followed by the path, joined as text (QUrl::resolved would drop
// the base's last segment, "/api"). Trailing slashes of the base are dropped so that
// "http://host/api/" and "/v1/x" do not meet as "//".
QUrl requestUrl(const QString& baseUrl, const QString& path, const QueryItems& query = {});

// A value from outside (an id, a key) as one segment of a request path: percent-encoded, so that
// "/", "?", "#" and "%" in it stay inside the segment instead of starting another segment, the
// query or a fragment. Every id or key put into a path goes through here.
QString pathSegment(const QString& value);
QString pathSegment(qint64 id);

// The percent-encoded query text. Everything but the unreserved characters is encoded, "+" and
// "&" included: QUrlQuery leaves "+" alone, which servers read as a blank.
QByteArray encodeQuery(const QueryItems& query);

} // namespace vorimo
