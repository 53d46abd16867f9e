#include "ui/theme/Fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>
#include <QStringList>

namespace vorimo {
namespace {

Q_LOGGING_CATEGORY(lcFonts, "vorimo.theme.fonts")

struct Registered {
    bool tried = false;
    bool ok = false;
    QString round;
    QString outlined;
};

Registered& registered() {
    static Registered state;
    return state;
}

// The bytes of a font stored uncompressed among the resources, where they lie, without a copy:
// reading a whole file touches every page of it, while the font engine reads only the tables it
// needs. Empty for a compressed or missing resource.
QByteArray inPlace(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}

// Adds one resource font; returns its first family, or an empty text on failure.
QString addFont(const QString& path) {
    const QByteArray bytes = inPlace(path);
    const int id = bytes.isEmpty() ? QFontDatabase::addApplicationFont(path)
                                   : QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCWarning(lcFonts) << "could not load the font" << path;
        return {};
    }
    return families.first();
}

} // namespace

QString Fonts::family() {
    return QStringLiteral("Maven Pro");
}

bool Fonts::load() {
    Registered& state = registered();
    if (state.tried)
        return state.ok;
    state.tried = true;

    bool ok = true;
    const char* const weights[] = {"400Regular", "500Medium", "600SemiBold", "700Bold", "800ExtraBold"};
    for (const char* weight : weights) {
        const QString path = QStringLiteral(":/assets/fonts/MavenPro_%1.ttf").arg(QLatin1String(weight));
        ok = addFont(path) == family() && ok;
    }
    state.round = addFont(QStringLiteral(":/assets/icons/material-icons-round.ttf"));
    state.outlined = addFont(QStringLiteral(":/assets/icons/material-icons-outlined.ttf"));
    state.ok = ok && !state.round.isEmpty() && !state.outlined.isEmpty();
    return state.ok;
}

QString Fonts::iconFamily(IconStyle style) {
    return style == IconStyle::Outlined ? registered().outlined : registered().round;
}

} // namespace vorimo
