/*
 * Presents a calendar's day grid as a list whose children are the days of the shown month. The
 * count, the name and the chosen day are read from the calendar on each call, while the child
 * items are created on demand and kept across months. The list therefore only grows, and items
 * beyond the current month's length stay in it but are not counted as children.
 */
#include "ui/kit/AccessibleCalendarDays.h"

#include "ui/kit/AccessibleCalendarDay.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTableView>

#include <utility>

namespace vorimo {

QCalendarWidget* AccessibleCalendarDays::calendarOf(const QObject* view) {
    const auto* grid = qobject_cast<const QTableView*>(view);
    auto* calendar = grid ? qobject_cast<QCalendarWidget*>(grid->parentWidget()) : nullptr;
    // Being a table inside a calendar is not enough: the view must also be the first table the
    // calendar finds, the same lookup the day items use for their grid.
    return calendar && calendar->findChild<QTableView*>() == grid ? calendar : nullptr;
}

AccessibleCalendarDays::AccessibleCalendarDays(QTableView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

AccessibleCalendarDays::~AccessibleCalendarDays() {
    // The items were registered with QAccessible, so they are removed through their ids, which
    // also deletes them.
    for (AccessibleCalendarDay* day : std::as_const(m_days))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(day));
}

QCalendarWidget* AccessibleCalendarDays::calendar() const {
    return calendarOf(widget());
}

QString AccessibleCalendarDays::text(QAccessible::Text t) const {
    const QCalendarWidget* cal = calendar();
    if (t == QAccessible::Name && cal) {
        const QDate first(cal->yearShown(), cal->monthShown(), 1);
        return cal->locale().toString(first, QStringLiteral("MMMM yyyy"));
    }
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* AccessibleCalendarDays::chosenDay() const {
    const QCalendarWidget* cal = calendar();
    if (!cal)
        return nullptr;
    const QDate chosen = cal->selectedDate();
    if (chosen.year() != cal->yearShown() || chosen.month() != cal->monthShown())
        return nullptr;
    // Children count from 0 and days from 1: 5 March is child 4.
    return child(chosen.day() - 1);
}

QAccessible::State AccessibleCalendarDays::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (s.focused && chosenDay())
        s.focused = false;
    return s;
}

QAccessibleInterface* AccessibleCalendarDays::focusChild() const {
    return widget()->hasFocus() ? chosenDay() : nullptr;
}

int AccessibleCalendarDays::childCount() const {
    const QCalendarWidget* cal = calendar();
    return cal ? QDate(cal->yearShown(), cal->monthShown(), 1).daysInMonth() : 0;
}

QAccessibleInterface* AccessibleCalendarDays::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // One item per day of the month, made once and kept: a screen reader holds on to its ids.
    while (m_days.size() <= index) {
        // The item at index i stands for day i + 1. Asking an empty list for child 4 makes days 1
        // to 5, so that rule holds without gaps.
        auto* day = new AccessibleCalendarDay(calendar(), static_cast<int>(m_days.size()) + 1);
        QAccessible::registerAccessibleInterface(day);
        m_days.append(day);
    }
    return m_days.at(index);
}

int AccessibleCalendarDays::indexOfChild(const QAccessibleInterface* child) const {
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        // A kept item may lie past the shown month: day 31 has index 30, and in April, with 30
        // children, the answer is -1.
        if (m_days.at(i) == child)
            return i < childCount() ? static_cast<int>(i) : -1;
    }
    return -1;
}

QAccessibleInterface* AccessibleCalendarDays::childAt(int, int) const {
    // Each day reports the whole grid as its rectangle, so a point cannot tell one day from
    // another.
    return nullptr;
}

} // namespace vorimo
