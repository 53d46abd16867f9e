#pragma once

#include <QString>

namespace vorimo {

// The application's theme choice, as kept under the preference "theme_mode".
enum class ThemeMode { System, Light, Dark };

// The stored text form: "system", "light" or "dark".
inline QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

// Reads a stored text form. The comparison is exact: any other text (including "Dark") is System.
inline ThemeMode themeModeFromName(const QString& name) {
    if (name == QLatin1String("light"))
        return ThemeMode::Light;
    if (name == QLatin1String("dark"))
        return ThemeMode::Dark;
    return ThemeMode::System;
}

} // namespace vorimo
