#include "support/ui/ScreenReaderListening.h"

#include <QAccessible>

// Qt's platform layer exports these calls without public headers (they are its QPA API, the
// ones its own accessibility tests make). The offscreen platform keeps the default accessibility
// object, which QPlatformIntegration::accessibility() hands out.
class QPlatformAccessibility {
public:
    void setActive(bool active);
};

class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};

class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};

namespace vorimo::test {

bool setScreenReaderListening(bool on) {
    QPlatformIntegration* platform = QGuiApplicationPrivate::platform_integration;
    QPlatformAccessibility* accessibility = platform ? platform->accessibility() : nullptr;
    if (accessibility)
        accessibility->setActive(on);
    return QAccessible::isActive() == on;
}

} // namespace vorimo::test
