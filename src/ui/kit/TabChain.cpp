#include "ui/kit/TabChain.h"

#include "ui/kit/TabStop.h"

#include <QWidget>

namespace vorimo {

void TabChain::placeAfter(QWidget* holder, const QList<QWidget*>& blocks) {
    if (!holder)
        return;
    QList<QWidget*> stops;
    for (QWidget* block : blocks) {
        if (!block)
            continue;
        if (TabStop::takesTab(block))
            stops << block;
        for (QWidget* w : block->findChildren<QWidget*>()) {
            if (TabStop::takesTab(w))
                stops << w;
        }
    }
    if (stops.isEmpty())
        return;
    // setTabOrder leaves a widget that takes no focus alone: the holder takes it for the moment
    // of the weave.
    const Qt::FocusPolicy policy = holder->focusPolicy();
    if (policy == Qt::NoFocus)
        holder->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = holder;
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    if (policy == Qt::NoFocus)
        holder->setFocusPolicy(Qt::NoFocus);
}

} // namespace vorimo
