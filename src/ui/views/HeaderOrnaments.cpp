/*
 * Keeps an overlay the same size as its parent without a layout: it takes the parent's rectangle
 * at construction and again on each resize the event filter sees. Painting is left to
 * OrnamentPainter, which works from the current size.
 */
#include "ui/views/HeaderOrnaments.h"

#include "ui/views/OrnamentPainter.h"

#include <QEvent>
#include <QPainter>

namespace vorimo {

HeaderOrnaments::HeaderOrnaments(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

bool HeaderOrnaments::eventFilter(QObject* watched, QEvent* event) {
    // The parent's own geometry has already changed when its Resize event arrives, so rect() is
    // the new one. The event is passed on, not consumed, so the parent still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void HeaderOrnaments::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OrnamentPainter::paint(painter, QSizeF(size()));
}

} // namespace vorimo
