/*
 * Answers a screen reader's questions about the window's children from one list that is rebuilt at
 * each call, so the count, the indexes and the hit test follow the same rule about what an overlay
 * hides. Nothing is cached: an index holds only until a sheet, a covering layer or a menu opens or
 * closes.
 */
#include "ui/frame/AccessibleAppFrame.h"

#include "ui/frame/AppFrame.h"
#include "ui/frame/ModalHost.h"
#include "ui/kit/KitAccessibility.h"

#include <QStackedWidget>

namespace vorimo {

AccessibleAppFrame::AccessibleAppFrame(AppFrame* frame)
    : QAccessibleWidget(frame, QAccessible::Window) {}

QList<QWidget*> AccessibleAppFrame::reachable() const {
    const auto* frame = static_cast<const AppFrame*>(widget());
    bool covered = frame->modalHost() && frame->modalHost()->count() > 0;
    for (QObject* object : frame->children())
        covered = covered || KitAccessibility::coversPages(qobject_cast<QWidget*>(object));
    QList<QWidget*> out;
    for (QObject* object : frame->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Windows parented to the frame are top levels of their own, not parts of it. Of the rest
        // only the page area is dropped while covered; the layers beside it stay listed.
        if (!child || child->isWindow() || (covered && child == frame->pages()))
            continue;
        out.append(child);
    }
    // A pop-up menu of widget items opened from the window stands in it while it shows.
    if (QWidget* menu = KitAccessibility::openWidgetMenuIn(frame))
        out.append(menu);
    return out;
}

QString AccessibleAppFrame::text(QAccessible::Text t) const {
    if (t == QAccessible::Name)
        return widget()->windowTitle();
    return QAccessibleWidget::text(t);
}

int AccessibleAppFrame::childCount() const {
    return static_cast<int>(reachable().size());
}

QAccessibleInterface* AccessibleAppFrame::child(int index) const {
    const QList<QWidget*> children = reachable();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int AccessibleAppFrame::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    // An object that is not a widget casts to null, which the list never holds, so it gives -1
    // like any stranger.
    return static_cast<int>(reachable().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* AccessibleAppFrame::childAt(int x, int y) const {
    const QList<QWidget*> children = reachable();
    // From the back, because later siblings are drawn above earlier ones and an open menu comes
    // last: where several contain the point, the topmost visible one answers.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(children.at(i));
        if (face && face->isValid() && !face->state().invisible && face->rect().contains(x, y))
            return face;
    }
    return nullptr;
}

} // namespace vorimo
