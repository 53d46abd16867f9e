#pragma once

#include <QByteArray>

namespace vorimo {

// Random bytes fit for keys: salts, device ids and the random part of device-made record keys.
class SecureRandom final {
public:
    // n bytes, each uniform over 0..255, from the operating system's secure source.
    static QByteArray bytes(int n);
};

} // namespace vorimo
