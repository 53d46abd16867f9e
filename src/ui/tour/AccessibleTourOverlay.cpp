/*
 * Makes a TourOverlay known to Qt's accessibility layer as a modal dialog: install() registers the
 * factory that wraps it, and state() adds the modal flag to what the base class reports.
 */
#include "ui/tour/AccessibleTourOverlay.h"

#include "ui/tour/TourOverlay.h"

namespace vorimo {
namespace {

QAccessibleInterface* tourInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("vorimo::TourOverlay")) {
        if (auto* overlay = qobject_cast<TourOverlay*>(object))
            return new AccessibleTourOverlay(overlay);
    }
    // Null leaves the object to Qt's other factories, so other widgets keep their usual interface.
    return nullptr;
}

} // namespace

AccessibleTourOverlay::AccessibleTourOverlay(TourOverlay* overlay)
    : QAccessibleWidget(overlay, QAccessible::Dialog) {}

void AccessibleTourOverlay::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&tourInterface);
}

QAccessible::State AccessibleTourOverlay::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.modal = true;
    return s;
}

} // namespace vorimo
