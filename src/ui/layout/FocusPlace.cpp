#include "ui/layout/FocusPlace.h"

#include "ui/kit/FocusKey.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/TabStop.h"
#include "ui/layout/LazyColumn.h"

#include <QApplication>
#include <QStackedWidget>
#include <QWidget>

#include <algorithm>

namespace vorimo {
namespace {

// The widgets below `scope` (and scope itself) whose key is `key`, content being replaced
// (explicitly hidden, waiting for deletion) left out.
QList<QWidget*> keyedIn(QWidget* scope, const QString& key) {
    QList<QWidget*> found;
    if (FocusKey::of(scope) == key)
        found << scope;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (FocusKey::of(w) != key)
            continue;
        // A row its list keeps out of view counts: the list shows it again.
        const bool keptRow =
            qobject_cast<LazyColumn*>(w->parentWidget()) && w->parentWidget()->isVisibleTo(scope);
        if (w->isVisibleTo(scope) || keptRow)
            found << w;
    }
    return found;
}

// A heading takes focus only this way (it is no Tab stop): shown and enabled is enough.
bool landsOn(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled();
}

// The column that holds `widget` in one of its rows, with the row's index.
LazyColumn* columnHolding(const QWidget* widget, int* index) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* column = qobject_cast<LazyColumn*>(w)) {
            *index = column->rowOf(widget);
            return *index >= 0 ? column : nullptr;
        }
    }
    return nullptr;
}

} // namespace

FocusPlace FocusPlace::capture(const QWidget* content) {
    QWidget* focus = QApplication::focusWidget();
    // A window not active keeps the widget it will focus again.
    if (!focus && content)
        focus = content->window()->focusWidget();
    if (!content || !focus || (focus != content && !content->isAncestorOf(focus)))
        return {};
    // The keys that count are those of the content replaced, not of the page around it.
    return placeOf(focus, content);
}

FocusPlace FocusPlace::of(QWidget* control) {
    return placeOf(control, nullptr);
}

FocusPlace FocusPlace::placeOf(QWidget* control, const QWidget* upTo) {
    FocusPlace place;
    if (!control)
        return place;
    place.m_captured = true;
    place.m_control = control;
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        const QString key = FocusKey::of(w);
        if (!key.isEmpty()) {
            Level level{key, -1, -1};
            if (w != control)
                level.stop = static_cast<int>(tabStopsOf(w).indexOf(control));
            // In a list, the place is the row and the control's position in it.
            if (const auto* column = qobject_cast<LazyColumn*>(w); column && w != control) {
                level.row = column->rowOf(control);
                if (level.row >= 0)
                    level.stop = static_cast<int>(tabStopsOf(column->rowAt(level.row)).indexOf(control));
            }
            place.m_levels << level;
        }
        if (w == upTo)
            break;
    }
    return place;
}

bool FocusPlace::canTakeFocus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() != Qt::NoFocus || widget->focusProxy());
}

QList<QWidget*> FocusPlace::tabStopsOf(QWidget* root) {
    return root ? TabStop::stopsOf(root) : QList<QWidget*>();
}

QWidget* FocusPlace::headingFor(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (!qobject_cast<QStackedWidget*>(w->parentWidget()))
            continue;
        QWidget* target = FocusLanding::targetIn(w);
        if (landsOn(target))
            return target;
    }
    QWidget* own = FocusLanding::targetIn(widget);
    return landsOn(own) ? own : nullptr;
}

bool FocusPlace::restore(QWidget* scope, Qt::FocusReason reason) const {
    if (!m_captured || !scope)
        return false;
    // It held focus before, so it may again (a heading takes focus though it is no Tab stop).
    if (landsOn(m_control) && m_control->window() == scope->window()) {
        int row = -1;
        LazyColumn* column = columnHolding(m_control, &row);
        if (column)
            column->scrollToRow(row);
        m_control->setFocus(reason);
        return true;
    }
    for (int level = 0; level < m_levels.size(); ++level) {
        if (restoreLevel(scope, level, reason))
            return true;
    }
    if (QWidget* heading = headingFor(scope)) {
        heading->setFocus(reason);
        return true;
    }
    return false;
}

bool FocusPlace::restoreLevel(QWidget* scope, int level, Qt::FocusReason reason) const {
    const Level& at = m_levels[level];
    // In the keyed widget: the control's own counterpart, else the one at the same position.
    const QList<Level> levels = m_levels;
    const auto pick = [levels, level](QWidget* keyed) -> QWidget* {
        if (levels[level].stop < 0 &&
            (canTakeFocus(keyed) || (FocusLanding::isHeading(keyed) && landsOn(keyed))))
            return keyed;
        for (int inner = 0; inner < level; ++inner) {
            for (QWidget* w : keyedIn(keyed, levels[inner].key)) {
                if (canTakeFocus(w))
                    return w;
            }
        }
        const QList<QWidget*> stops = tabStopsOf(keyed);
        if (!stops.isEmpty()) {
            const int stop = std::clamp(levels[level].stop, 0, static_cast<int>(stops.size()) - 1);
            if (canTakeFocus(stops[stop]))
                return stops[stop];
        }
        if (canTakeFocus(keyed))
            return keyed;
        // Nothing of the place takes focus now (its controls withdrawn or busy): its own
        // heading, before the page's.
        QWidget* heading = FocusLanding::headingIn(keyed);
        return landsOn(heading) ? heading : nullptr;
    };
    for (QWidget* keyed : keyedIn(scope, at.key)) {
        if (auto* list = qobject_cast<LazyColumn*>(keyed); list && at.row >= 0 && list->count() > 0) {
            list->focusRow(std::min(at.row, list->count() - 1), pick, reason);
            return true;
        }
        int row = -1;
        if (LazyColumn* column = columnHolding(keyed, &row); column && !column->isHidden()) {
            // A row kept out of view: shown again, then focused.
            column->focusRow(row, pick, reason);
            return true;
        }
        if (QWidget* target = pick(keyed)) {
            target->setFocus(reason);
            return true;
        }
    }
    // A row of a list that is not built (yet, or any more).
    for (LazyColumn* column : scope->findChildren<LazyColumn*>()) {
        if (column->isHidden() || !column->isVisibleTo(scope))
            continue;
        const int row = column->indexOfKey(at.key);
        if (row >= 0) {
            column->focusRow(row, pick, reason);
            return true;
        }
    }
    return false;
}

} // namespace vorimo
