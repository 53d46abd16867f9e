#include "support/ui/ScreenReaderListening.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace vorimo::test {

// The platform's accessibility switch, as Qt's own accessibility tests use it: the offscreen
// platform never turns it on by itself, and without it no accessibility event is recorded.
bool setScreenReaderListening(bool on) {
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility* accessibility = platform ? platform->accessibility() : nullptr;
    if (accessibility)
        accessibility->setActive(on);
    return QAccessible::isActive() == on;
}

} // namespace vorimo::test
