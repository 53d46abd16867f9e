#pragma once

// What the keyboard user must always have, checked after a key: a focus that exists, is shown,
// lies wholly in the visible part of every scroll area holding it, clear of what floats over
// that view, and draws its indication.

#include "ui/blocks/ExtendedFab.h"
#include "ui/layout/FocusInView.h"
#include "ui/theme/ColorMath.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

namespace vorimo::test {

// WCAG's contrast ratio of two colours, 1 to 21.
inline qreal contrastRatio(const QColor& a, const QColor& b) {
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether `widget` draws its focus: its picture with the focus differs from one without it.
// The focus is taken away for the second picture and given back with the program's reason.
inline bool drawsItsFocus(QWidget* widget) {
    if (!widget || !widget->hasFocus())
        return false;
    const QImage focused = widget->grab().toImage();
    widget->clearFocus();
    const QImage plain = widget->grab().toImage();
    widget->setFocus(Qt::OtherFocusReason);
    return focused != plain;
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
    if (checkDrawn && !drawsItsFocus(focus))
        return who + QStringLiteral(" does not draw its focus");
    return {};
}

} // namespace vorimo::test
