/*
 * Hands Qt's accessibility layer the interfaces of the window frame: once install() has registered
 * the factory, Qt calls it with a class name and an object, and gets an accessible wrapper or
 * null.
 */
#include "ui/frame/FrameAccessibility.h"

#include "ui/frame/AccessibleAppFrame.h"
#include "ui/frame/AccessibleModalHost.h"
#include "ui/frame/AccessibleOverlay.h"
#include "ui/frame/AccessibleOverlayPanel.h"
#include "ui/frame/AppFrame.h"
#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"

#include <QAccessible>

namespace vorimo {
namespace {

// Qt asks with the object's own class name first and then with those of its base classes, so an
// exact comparison is enough. Null lets Qt try other factories and the base classes.
QAccessibleInterface* frameInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("vorimo::AppFrame")) {
        if (auto* frame = qobject_cast<AppFrame*>(object))
            return new AccessibleAppFrame(frame);
    }
    if (className == QLatin1String("vorimo::ModalHost")) {
        if (auto* host = qobject_cast<ModalHost*>(object))
            return new AccessibleModalHost(host);
    }
    if (className == QLatin1String("vorimo::Overlay")) {
        if (auto* overlay = qobject_cast<Overlay*>(object))
            return new AccessibleOverlay(overlay);
    }
    if (className == QLatin1String("vorimo::OverlayPanel")) {
        if (auto* panel = qobject_cast<OverlayPanel*>(object))
            return new AccessibleOverlayPanel(panel);
    }
    return nullptr;
}

} // namespace

void FrameAccessibility::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&frameInterface);
}

} // namespace vorimo
