/*
 * Finds an overlay's neighbours in its host's list of open overlays and places it in the
 * accessibility tree accordingly. With a sheet at 0 and a picker at 1, the picker's parent is the
 * sheet's panel, while the sheet keeps the parent its widget gives it.
 */
#include "ui/frame/AccessibleOverlay.h"

#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"

namespace vorimo {
namespace {

// The open overlays of `overlay`'s host, bottom first, and its place among them (-1 when it is
// closing or has no host).
QList<Overlay*> stackOf(const Overlay* overlay, qsizetype& at) {
    const auto* host = overlay ? qobject_cast<const ModalHost*>(overlay->parentWidget()) : nullptr;
    const QList<Overlay*> open = host ? host->overlays() : QList<Overlay*>();
    at = open.indexOf(const_cast<Overlay*>(overlay));
    return open;
}

} // namespace

AccessibleOverlay::AccessibleOverlay(Overlay* overlay)
    : QAccessibleWidget(overlay, QAccessible::Client) {}

Overlay* AccessibleOverlay::above(const Overlay* overlay) {
    qsizetype at = -1;
    const QList<Overlay*> open = stackOf(overlay, at);
    // The test for -1 is needed: for a closing overlay `at + 1` would be 0, and the bottom overlay
    // would pass for the one above it.
    return at >= 0 && at + 1 < open.size() ? open.at(at + 1) : nullptr;
}

Overlay* AccessibleOverlay::below(const Overlay* overlay) {
    qsizetype at = -1;
    const QList<Overlay*> open = stackOf(overlay, at);
    return at > 0 ? open.at(at - 1) : nullptr;
}

QAccessibleInterface* AccessibleOverlay::parent() const {
    if (Overlay* under = below(static_cast<const Overlay*>(widget())))
        return QAccessible::queryAccessibleInterface(under->panel());
    return QAccessibleWidget::parent();
}

} // namespace vorimo
