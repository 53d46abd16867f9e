#include "ui/theme/SystemColorScheme.h"

#include <QGuiApplication>
#include <QSettings>

namespace vorimo {

bool SystemColorScheme::isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

bool SystemColorScheme::prefersDark() {
#ifdef Q_OS_WIN
    // 0 means the user chose dark for apps; an absent value means light.
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
#else
    // The platform palette, before the application's own replaces it.
    static const bool dark = qGuiApp && isDarkPalette(QGuiApplication::palette());
    return dark;
#endif
}

} // namespace vorimo
