/*
 * Looks up response headers and turns a body's bytes into Json by the declared content type,
 * falling back to text when JSON does not parse.
 */
#include "session/net/ApiResponse.h"

#include "data/util/JsonParse.h"

#include <QString>

namespace vorimo {

QByteArray ApiResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

Json decodeBody(const QByteArray& bytes, const QByteArray& contentType) {
    if (bytes.trimmed().isEmpty())
        return nullptr;
    // "application/json", "application/problem+json", "text/json; charset=utf-8" ...
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type.endsWith("/json") || type.endsWith("+json")) {
        try {
            return JsonParse::parse(bytes);
        } catch (const JsonParseError& e) {
            // Other parse errors fall through to the text form below.
            if (e.tooDeep())
                throw;
        }
    }
    // Going through QString replaces invalid UTF-8, on which a later dump() would throw by
    // default.
    return QString::fromUtf8(bytes).toStdString();
}

} // namespace vorimo
