/*
 * Builds request addresses as text, percent-encoding path segments and query entries before they
 * are joined.
 */
#include "session/net/RequestUrl.h"

namespace vorimo {

QString pathSegment(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString pathSegment(qint64 id) {
    return pathSegment(QString::number(id));
}

QByteArray encodeQuery(const QueryItems& query) {
    QByteArray out;
    for (const auto& [key, value] : query) {
        // Empty only before the first entry, since even an empty pair leaves "=". The pairs q,
        // "a+b" and s, "" give "q=a%2Bb&s=".
        if (!out.isEmpty())
            out.append('&');
        out.append(QUrl::toPercentEncoding(key));
        out.append('=');
        out.append(QUrl::toPercentEncoding(value));
    }
    return out;
}

QUrl requestUrl(const QString& baseUrl, const QString& path, const QueryItems& query) {
    QString text = baseUrl.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (!path.startsWith(QLatin1Char('/')))
        text.append(QLatin1Char('/'));
    text.append(path);
    QUrl url(text);
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(encodeQuery(query)), QUrl::StrictMode);
    return url;
}

} // namespace vorimo
