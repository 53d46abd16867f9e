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

// The percent-encoded query text. Everything but the unreserved characters is encoded, "+" and
// "&" included: QUrlQuery leaves "+" alone, which servers read as a blank.
QByteArray encodeQuery(const QueryItems& query);

} // namespace vorimo
