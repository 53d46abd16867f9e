#pragma once

#include <QString>

namespace vorimo {

// A record's key made on this device ("APP-C-MXSIQA97512BA05C") means nothing read aloud letter by
// letter: a screen reader hears "on this device only" in its place. The text on screen keeps it.
class SpokenKeys final {
public:
    SpokenKeys() = delete;

    static inline const QString kDeviceOnly = QStringLiteral("on this device only");

    // `text` with every device key in it read as kDeviceOnly.
    static QString spoken(const QString& text);
};

} // namespace vorimo
