#pragma once

// What the keyboard user must always have, checked after a key: a focus that exists, is shown,
// lies wholly in the visible part of every scroll area holding it, clear of what floats over
// that view, and draws its ring round its box.

#include "ui/blocks/ExtendedFab.h"
#include "ui/kit/FocusRing.h"
#include "ui/layout/FocusInView.h"
#include "ui/theme/ColorMath.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace vorimo::test {

// WCAG's contrast ratio of two colours, 1 to 21: the theme's own.
using vorimo::contrastRatio;

// Where a focus ring does not run round a widget's box, empty when it does: along each side
// (its corners apart), some pixel within the ring's depth differs from the unfocused picture by
// at least `minContrast`. One side left undrawn, or a child painted over the ring, is a fault.
inline QString ringFault(const QImage& focused, const QImage& plain, qreal minContrast) {
    if (focused.size() != plain.size())
        return QStringLiteral("the pictures differ in size");
    const int w = focused.width();
    const int h = focused.height();
    const int depth = FocusRing::kDepth + 1;
    if (w < 2 * depth || h < 2 * depth)
        return QStringLiteral("too small for a ring (%1x%2)").arg(w).arg(h);
    // The ring's corners are rounded: only the straight runs are looked at.
    const int skipX = std::min(w / 3, 16);
    const int skipY = std::min(h / 3, 16);
    const auto seen = [&](int x, int y) {
        return contrastRatio(focused.pixelColor(x, y), plain.pixelColor(x, y)) >= minContrast &&
               focused.pixel(x, y) != plain.pixel(x, y);
    };
    struct Side {
        const char* name;
        bool horizontal;
        bool far;
    };
    for (const Side side : {Side{"top", true, false}, Side{"bottom", true, true}, Side{"left", false, false},
                            Side{"right", false, true}}) {
        const int length = side.horizontal ? w : h;
        const int skip = side.horizontal ? skipX : skipY;
        int missed = 0;
        for (int along = skip; along < length - skip; ++along) {
            bool found = false;
            for (int in = 0; in < depth && !found; ++in) {
                const int across = side.far ? (side.horizontal ? h : w) - 1 - in : in;
                found = side.horizontal ? seen(along, across) : seen(across, along);
            }
            if (!found)
                ++missed;
        }
        if (missed > 0)
            return QStringLiteral("no ring along the %1 side at %2 of %3 places")
                .arg(QLatin1String(side.name))
                .arg(missed)
                .arg(std::max(0, length - 2 * skip));
    }
    return {};
}

// Whether `widget` draws its focus: the ring runs round its box (a heading's outside it), standing
// out by 3:1 from what it is drawn on; a widget that shows its focus itself (a text field's editor) looks
// otherwise. The focus is taken away for the unfocused picture and given back with the program's reason.
inline QString focusDrawingFault(QWidget* widget) {
    if (!widget || !widget->hasFocus())
        return QStringLiteral("has no focus");
    // The ring is drawn where FocusRing draws it: on the widget, or round a heading on its holder.
    QWidget* host = FocusRing::hasOwnIndication(widget) ? widget : FocusRing::ringHost(widget);
    const QRect box = FocusRing::hasOwnIndication(widget) ? widget->rect() : FocusRing::ringBox(widget);
    const QImage focused = host->grab(box).toImage();
    widget->clearFocus();
    const QImage plain = host->grab(box).toImage();
    widget->setFocus(Qt::OtherFocusReason);
    if (FocusRing::hasOwnIndication(widget))
        return focused != plain ? QString() : QStringLiteral("looks the same without the focus");
    return ringFault(focused.convertToFormat(QImage::Format_ARGB32),
                     plain.convertToFormat(QImage::Format_ARGB32), 3.0);
}

inline bool drawsItsFocus(QWidget* widget) {
    return focusDrawingFault(widget).isEmpty();
}

// What is wrong with the focus now, empty when nothing is: none, hidden, outside the view of a
// scroll area holding it, under something floating over that view, or not drawn.
inline QString focusFault(bool checkDrawn = true) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("no focus");
    const QString who = QString::fromLatin1(focus->metaObject()->className()) + QStringLiteral(" \"") +
                        focus->accessibleName() + QStringLiteral("\"");
    if (!focus->isVisible())
        return who + QStringLiteral(" is hidden");
    for (QWidget* p = focus->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || !area->viewport()->isAncestorOf(focus))
            continue;
        const QRect box(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
        const QRect view = area->viewport()->rect();
        if (!view.contains(box)) {
            // A control taller or wider than the view is seen from its start.
            const bool tooTall = box.height() > view.height() && box.top() == view.top();
            if (!tooTall)
                return who + QStringLiteral(" lies outside its view (%1,%2 %3x%4 in %5x%6)")
                                 .arg(box.x())
                                 .arg(box.y())
                                 .arg(box.width())
                                 .arg(box.height())
                                 .arg(view.width())
                                 .arg(view.height());
        }
        const QRect free = FocusInView::freeViewOf(area, focus, box);
        if (box.height() <= free.height() && (box.top() < free.top() || box.bottom() > free.bottom()))
            return who + QStringLiteral(" is under something floating over its view");
    }
    const QRect global(focus->mapToGlobal(QPoint(0, 0)), focus->size());
    for (const ExtendedFab* fab : focus->window()->findChildren<ExtendedFab*>()) {
        if (fab != focus && fab->isVisible() && fab->scale() > 0 &&
            QRect(fab->mapToGlobal(QPoint(0, 0)), fab->size()).intersects(global))
            return who + QStringLiteral(" is under the floating button");
    }
    if (checkDrawn) {
        if (const QString drawing = focusDrawingFault(focus); !drawing.isEmpty())
            return who + QStringLiteral(" does not draw its focus: ") + drawing;
    }
    return {};
}

} // namespace vorimo::test
