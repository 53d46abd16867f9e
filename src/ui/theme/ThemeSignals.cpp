/*
 * Holds the one shared signal object, created on first use.
 */
#include "ui/theme/ThemeSignals.h"

namespace vorimo {

ThemeSignals& ThemeSignals::instance() {
    static ThemeSignals signals_;
    return signals_;
}

} // namespace vorimo
