/*
 * Presents one day number of a calendar to assistive technology as a selectable list item. Nothing
 * about the month is stored: name, state and action work from the date formed by the day number
 * and the page shown at that moment, so the same item serves month after month. The calendar is
 * held weakly, and once it is destroyed the item turns invalid and its methods return empty
 * results.
 */
#include "ui/kit/AccessibleCalendarDay.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTableView>
#include <QWindow>

namespace vorimo {
namespace {

QTableView* dayGridOf(const QCalendarWidget* calendar) {
    return calendar ? calendar->findChild<QTableView*>() : nullptr;
}

} // namespace

AccessibleCalendarDay::AccessibleCalendarDay(QCalendarWidget* calendar, int day)
    : m_calendar(calendar)
    , m_day(day) {}

// Day 31 gives 31 March while March is shown and an invalid date while April is shown; isValid()
// and the range check build on this.
QDate AccessibleCalendarDay::date() const {
    if (!m_calendar)
        return {};
    return QDate(m_calendar->yearShown(), m_calendar->monthShown(), m_day);
}

bool AccessibleCalendarDay::inRange() const {
    const QDate day = date();
    // Validity is tested first because it also proves the calendar exists, which the two range
    // calls rely on.
    return day.isValid() && day >= m_calendar->minimumDate() && day <= m_calendar->maximumDate();
}

bool AccessibleCalendarDay::isValid() const {
    return date().isValid();
}

QWindow* AccessibleCalendarDay::window() const {
    return m_calendar && m_calendar->window() ? m_calendar->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleCalendarDay::parent() const {
    QTableView* grid = dayGridOf(m_calendar);
    return grid ? QAccessible::queryAccessibleInterface(grid) : nullptr;
}

QString AccessibleCalendarDay::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    // The calendar's own locale: the words its grid and header show.
    return m_calendar->locale().toString(date(), QStringLiteral("dddd, d MMMM yyyy"));
}

QRect AccessibleCalendarDay::rect() const {
    QTableView* grid = dayGridOf(m_calendar);
    if (!grid)
        return {};
    // This is the whole grid in screen coordinates, the same for each day, not the cell of this
    // one.
    return QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size());
}

QAccessible::Role AccessibleCalendarDay::role() const {
    return QAccessible::ListItem;
}

QAccessible::State AccessibleCalendarDay::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const bool chosen = m_calendar->selectedDate() == date();
    s.selectable = true;
    s.selected = chosen;
    s.disabled = !inRange() || !m_calendar->isEnabled();
    s.invisible = !m_calendar->isVisible();
    const QTableView* grid = dayGridOf(m_calendar);
    s.focusable = true;
    // Keyboard focus belongs to the grid widget, so only the chosen day reports it, and only while
    // the grid has it.
    s.focused = chosen && grid && grid->hasFocus();
    return s;
}

void* AccessibleCalendarDay::interface_cast(QAccessible::InterfaceType type) {
    // The cast is needed because of the two base classes: a void pointer must point at the action
    // part, which may lie at another address than the object itself.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleCalendarDay::actionNames() const {
    if (!isValid() || !inRange() || !m_calendar->isEnabled())
        return {};
    return {pressAction()};
}

void AccessibleCalendarDay::doAction(const QString& actionName) {
    if (actionName != pressAction() || !isValid() || !inRange() || !m_calendar->isEnabled())
        return;
    // As a click on the day: it becomes the calendar's date.
    const QDate day = date();
    // Selecting a date in code does not emit clicked, so the signal is sent by hand for listeners
    // that wait for it. The date is read once, so both calls get the same day even if a slot turns
    // the page in between.
    m_calendar->setSelectedDate(day);
    emit m_calendar->clicked(day);
}

QStringList AccessibleCalendarDay::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace vorimo
