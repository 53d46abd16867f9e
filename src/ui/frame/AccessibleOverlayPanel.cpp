/*
 * Presents an overlay's panel as a modal dialog whose children are its own content or, while
 * another overlay is open above, that overlay alone. The four child queries each ask above() first
 * and have to agree with one another and with AccessibleOverlay::parent(), which names this panel
 * as the parent from the other side. Offering the close action and carrying it out depend on the
 * same test, canClose().
 */
#include "ui/frame/AccessibleOverlayPanel.h"

#include "ui/frame/AccessibleOverlay.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/kit/TextLabel.h"

#include <QCoreApplication>

namespace vorimo {
namespace {

// The title a screen reader names the panel by: the content's name, else its heading's text. None
// while that heading holds the focus (where a sheet opens): the reader says the focused heading,
// and the panel named by it too would say its title twice.
QString panelTitleOf(const QWidget* content) {
    if (!content)
        return {};
    if (!content->accessibleName().isEmpty())
        return content->accessibleName();
    for (const TextLabel* label : content->findChildren<TextLabel*>()) {
        // Visibility is asked relative to the content, so a title is found even before the panel
        // itself is on screen. The first heading that passes decides: if it has the focus the
        // panel stays unnamed, and no later heading is tried.
        if (label->isHeading() && label->isVisibleTo(content) && !label->text().trimmed().isEmpty())
            return label->hasFocus() ? QString() : label->text();
    }
    return {};
}

} // namespace

QString AccessibleOverlayPanel::closeAction() {
    return QStringLiteral("Close");
}

AccessibleOverlayPanel::AccessibleOverlayPanel(OverlayPanel* panel)
    : QAccessibleWidget(panel, QAccessible::Dialog) {}

bool AccessibleOverlayPanel::canClose() const {
    const Overlay* overlay = Overlay::of(widget());
    return overlay && overlay->isOpen() && overlay->options().dismissible;
}

QString AccessibleOverlayPanel::text(QAccessible::Text t) const {
    // Line breaks and runs of spaces in a heading collapse to single spaces, so "New" and "loan"
    // on two lines are read as "New loan".
    if (t == QAccessible::Name)
        return panelTitleOf(static_cast<const OverlayPanel*>(widget())->content()).simplified();
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* AccessibleOverlayPanel::above() const {
    Overlay* upper = AccessibleOverlay::above(Overlay::of(widget()));
    return upper ? QAccessible::queryAccessibleInterface(upper) : nullptr;
}

int AccessibleOverlayPanel::childCount() const {
    return above() ? 1 : QAccessibleWidget::childCount();
}

QAccessibleInterface* AccessibleOverlayPanel::child(int index) const {
    if (QAccessibleInterface* upper = above())
        return index == 0 ? upper : nullptr;
    return QAccessibleWidget::child(index);
}

int AccessibleOverlayPanel::indexOfChild(const QAccessibleInterface* child) const {
    // Comparing pointers is enough, as Qt keeps one interface per object and returns it again at
    // each query.
    if (QAccessibleInterface* upper = above())
        return child && child == upper ? 0 : -1;
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* AccessibleOverlayPanel::childAt(int x, int y) const {
    if (QAccessibleInterface* upper = above())
        return upper->rect().contains(x, y) ? upper : nullptr;
    return QAccessibleWidget::childAt(x, y);
}

QAccessible::State AccessibleOverlayPanel::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.modal = true;
    return s;
}

QStringList AccessibleOverlayPanel::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (canClose())
        names.append(closeAction());
    return names;
}

QString AccessibleOverlayPanel::localizedActionName(const QString& actionName) const {
    // Only this label is translated; the action's key stays the fixed text that doAction()
    // compares with.
    if (actionName == closeAction())
        return QCoreApplication::translate("AccessibleOverlayPanel", "Close");
    return QAccessibleWidget::localizedActionName(actionName);
}

void AccessibleOverlayPanel::doAction(const QString& actionName) {
    if (actionName == closeAction()) {
        // Asked again because the overlay may have begun to close since the reader listed the
        // actions. The request then ends here without effect and does not reach the base class.
        if (canClose())
            Overlay::of(widget())->dismiss();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace vorimo
