#include "ui/layout/FocusInView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace vorimo {
namespace {

// Space kept between the control and what floats next to it.
constexpr int kClearance = 4;

// The widget show() is scrolling into view now.
const QWidget* g_showing = nullptr;

bool holdsOrIs(const QWidget* outer, const QWidget* inner) {
    return outer == inner || outer->isAncestorOf(inner);
}

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Moves `bar` by `delta`, within its range.
void scrollBy(QScrollBar* bar, int delta) {
    if (bar && delta != 0)
        bar->setValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
}

// The distance to scroll so that [top, bottom] lies within [first, last]; a span longer than
// the room is shown from its start.
int shiftInto(int top, int bottom, int first, int last) {
    if (bottom - top > last - first || top < first)
        return top - first;
    if (bottom > last)
        return bottom - last;
    return 0;
}

} // namespace

FocusInView::FocusInView()
    : QObject(qApp) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusInView::install() {
    static QPointer<FocusInView> watcher;
    if (!watcher && qApp)
        watcher = new FocusInView();
}

void FocusInView::follow(QWidget* now) {
    m_focus = now;
    // A click is where the user looks already.
    if (!now || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    show(now);
    // Content shown with the focus is laid out a turn later: shown again once it has been.
    showLater();
}

void FocusInView::showLater() {
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        if (m_focus && m_focus == QApplication::focusWidget())
            show(m_focus);
    });
}

QRect FocusInView::freeViewOf(const QAbstractScrollArea* area, const QWidget* focus, const QRect& box) {
    const QWidget* viewport = area->viewport();
    const QRect view = viewport->rect();
    const QRect viewGlobal = globalRect(viewport);
    const qint64 viewArea = qint64(view.width()) * view.height();
    int first = view.top();
    int last = view.bottom();
    const auto meet = [&](const QWidget* floater) {
        if (!floater->isVisible() || floater->isWindow() || holdsOrIs(floater, focus))
            return;
        const QRect over = globalRect(floater).intersected(viewGlobal);
        if (over.isEmpty() || qint64(over.width()) * over.height() * 2 >= viewArea)
            return;
        const QRect local(viewport->mapFromGlobal(over.topLeft()), over.size());
        // Only what floats beside the control matters: a button at the right leaves a row's
        // left part free, but not the row.
        if (local.right() < box.left() || local.left() > box.right())
            return;
        if (local.center().y() < view.center().y())
            first = std::max(first, local.bottom() + 1 + kClearance);
        else
            last = std::min(last, local.top() - 1 - kClearance);
    };
    const auto* scroll = qobject_cast<const QScrollArea*>(area);
    for (const QObject* child : viewport->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && (!scroll || w != scroll->widget()))
            meet(w);
    }
    // What is stacked above the area, or above one of its ancestors, in the same window.
    const QWidget* onPath = area;
    for (const QWidget* parent = area->parentWidget(); parent;
         onPath = parent, parent = parent->parentWidget()) {
        const QObjectList& siblings = parent->children();
        bool above = false;
        for (const QObject* sibling : siblings) {
            if (sibling == onPath) {
                above = true;
                continue;
            }
            const auto* w = qobject_cast<const QWidget*>(sibling);
            if (above && w)
                meet(w);
        }
        if (parent->isWindow())
            break;
    }
    if (last < first)
        return QRect(view.left(), first, view.width(), 0);
    return QRect(view.left(), first, view.width(), last - first + 1);
}

int FocusInView::shiftToShow(const QAbstractScrollArea* area, const QWidget* focus, const QRect& box) {
    const QRect free = freeViewOf(area, focus, box);
    return shiftInto(box.top(), box.bottom(), free.top(), free.bottom());
}

const QWidget* FocusInView::showing() {
    return g_showing;
}

void FocusInView::show(QWidget* widget) {
    if (!widget || !widget->isVisible())
        return;
    const QScopedValueRollback<const QWidget*> showingNow(g_showing, widget);
    for (QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        QWidget* viewport = area->viewport();
        const QRect box(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        scrollBy(area->verticalScrollBar(), shiftToShow(area, widget, box));
        const QRect view = viewport->rect();
        scrollBy(area->horizontalScrollBar(), shiftInto(box.left(), box.right(), view.left(), view.right()));
    }
}

} // namespace vorimo
