#pragma once

#include "session/settings/ThemeMode.h"
#include "ui/theme/Theme.h"

#include <QPalette>
#include <QString>

class QApplication;

namespace vorimo {

// Builds the light and dark themes and applies one to the application: the Fusion style, a
// palette and one generated style sheet for colours, borders and radii. Fonts are never set by
// the style sheet; they come from TypeScale.
class AppTheme final {
public:
    AppTheme() = delete;

    // Built afresh on every call; nothing is cached.
    static Theme light() { return build(Brightness::Light); }
    static Theme dark() { return build(Brightness::Dark); }
    static Theme build(Brightness brightness);

    // The brightness a theme mode picks, given whether the operating system prefers dark.
    static Brightness resolve(ThemeMode mode, bool systemPrefersDark);

    // Call before the QApplication exists: fractional scale factors (125 %, 150 %) pass through
    // unrounded, so every length keeps its proportions.
    static void prepareApplication();

    // Loads the fonts and applies `theme` to the application, then emits ThemeSignals::changed.
    // Views paint from active().
    static void apply(QApplication& app, const Theme& theme);

    // The theme last applied; the light theme before any was.
    static const Theme& active();

    // A named colour of AppColors drawn as text or an icon in the active theme: the colour itself,
    // or its variant that reads on the theme's surfaces (indigo in dark). Fills keep the named one.
    static QColor ink(const QColor& named);

    static QPalette palette(const Theme& theme);
    static QString styleSheet(const Theme& theme);
};

} // namespace vorimo
