/*
 * Builds a telephone URL from its parts.
 */
#include "ui/platform/LinkOpener.h"

namespace vorimo {

std::optional<QUrl> telephoneLink(const QString& phone) {
    // Trimming serves only this blank test; the path below keeps the number as given.
    if (phone.trimmed().isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(phone, QUrl::DecodedMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace vorimo
