#pragma once

#include <QPalette>

namespace vorimo {

// Whether the operating system asks for dark apps. Qt 6.4 has no colour-scheme query: on Windows
// this reads the user's app theme setting; elsewhere it is light unless the platform's own
// palette is dark.
class SystemColorScheme final {
public:
    SystemColorScheme() = delete;

    static bool prefersDark();

    // A palette is dark when its window is darker than the text drawn on it.
    static bool isDarkPalette(const QPalette& palette);
};

} // namespace vorimo
