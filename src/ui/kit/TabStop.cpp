/*
 * Answers whether Tab stops at a widget through one shared test, takesTab(), to which the other
 * functions add a visibility condition of their own.
 */
#include "ui/kit/TabStop.h"

#include <QWidget>

namespace vorimo {

bool TabStop::takesTab(const QWidget* widget) {
    return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
           widget->isEnabled();
}

bool TabStop::isStopWithin(const QWidget* widget, const QWidget* root) {
    // The root passes without a visibility test, so it counts even while it is hidden.
    return takesTab(widget) && (widget == root || widget->isVisibleTo(root));
}

bool TabStop::isStop(const QWidget* widget) {
    return takesTab(widget) && widget->isVisible();
}

QList<QWidget*> TabStop::stopsOf(QWidget* root) {
    QList<QWidget*> stops;
    if (isStopWithin(root, root))
        stops << root;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (isStopWithin(w, root))
            stops << w;
    return stops;
}

} // namespace vorimo
