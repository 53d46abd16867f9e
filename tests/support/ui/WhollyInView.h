#pragma once

// Whether a widget, or the keyboard focus, lies wholly inside the visible part of a scroll area.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QRect>
#include <QWidget>

namespace vorimo::test {

// Whether `widget`, inside the area's viewport, lies wholly within its visible part.
inline bool whollyInView(const QAbstractScrollArea& area, const QWidget& widget) {
    const QRect box(widget.mapTo(area.viewport(), QPoint(0, 0)), widget.size());
    return area.viewport()->rect().contains(box);
}

// Whether the focused widget, inside the area's viewport, is shown and lies wholly within its
// visible part.
inline bool focusWhollyInView(const QAbstractScrollArea& area) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->isVisible() && whollyInView(area, *focus);
}

} // namespace vorimo::test
