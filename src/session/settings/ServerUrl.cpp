/*
 * Gives the API address chosen at build time and brings other address text into the same general
 * form.
 */
#include "session/settings/ServerUrl.h"

#include <QStringList>

namespace vorimo {

namespace {

// Builds may pass their own address with -DVORIMO_SERVER_URL="...".
#ifdef VORIMO_SERVER_URL
constexpr const char* kServerUrl = VORIMO_SERVER_URL;
#else
constexpr const char* kServerUrl = "https://api.vorimo.example/api";
#endif

} // namespace

QString defaultServerUrl() {
    return QString::fromUtf8(kServerUrl);
}

QString normalizeServerUrl(const QString& text) {
    QString url = text.trimmed();
    // The built-in address is returned as it is, without the steps below.
    if (url.isEmpty())
        return defaultServerUrl();
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://"))) {
        static const QStringList kPlainHttp{QStringLiteral("localhost"), QStringLiteral("10."),
                                            QStringLiteral("192.168."), QStringLiteral("127.")};
        const bool local = std::any_of(kPlainHttp.begin(), kPlainHttp.end(),
                                       [&](const QString& prefix) { return url.startsWith(prefix); });
        url.prepend(local ? QStringLiteral("http://") : QStringLiteral("https://"));
    }
    while (url.endsWith(u'/'))
        url.chop(1);
    if (!url.endsWith(QLatin1String("/api")))
        url += QStringLiteral("/api");
    return url;
}

} // namespace vorimo
