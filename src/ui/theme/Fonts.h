#pragma once

#include <QString>

namespace vorimo {

enum class IconStyle { Round, Outlined };

// Registers the bundled fonts with the application: "Maven Pro" in weights 400 to 800 and the
// rounded and outlined Material icon sets. Needs a QGuiApplication.
class Fonts final {
public:
    Fonts() = delete;

    // The family name of the text font, as the font files name it.
    static QString family();

    // Idempotent; true when every bundled font was registered.
    static bool load();

    // The family of an icon set; empty until load() succeeded.
    static QString iconFamily(IconStyle style);
};

} // namespace vorimo
