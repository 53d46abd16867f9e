#include "ui/kit/KitAccessibility.h"

#include "ui/kit/AccessibleTapSurface.h"
#include "ui/kit/AccessibleTextField.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextField.h"

#include <QAccessible>

namespace vorimo {
namespace {

// Asked once per class name up an object's class chain, most derived first: every subclass of
// TapSurface lands on its interface unless a factory answered for the subclass before.
QAccessibleInterface* kitInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("vorimo::TapSurface")) {
        if (auto* surface = qobject_cast<TapSurface*>(object))
            return new AccessibleTapSurface(surface);
    }
    if (className == QLatin1String("vorimo::TextField")) {
        if (auto* field = qobject_cast<TextField*>(object))
            return new AccessibleTextField(field);
    }
    return nullptr;
}

} // namespace

void KitAccessibility::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&kitInterface);
}

} // namespace vorimo
