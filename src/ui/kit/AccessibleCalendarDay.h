#pragma once

#include "ui/kit/AccessibleLeaf.h"

#include <QAccessibleInterface>
#include <QDate>
#include <QPointer>

class QCalendarWidget;

namespace vorimo {

// One day of the month a calendar shows, as an item of its day grid: named in full, selected
// while it is the calendar's date, disabled outside the calendar's range; its press makes it the
// date. It holds the day of the month; the month is the one shown when asked.
class AccessibleCalendarDay final : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    AccessibleCalendarDay(QCalendarWidget* calendar, int day);

    // The date it stands for now; invalid when the shown month is shorter.
    QDate date() const;

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    bool inRange() const;

    QPointer<QCalendarWidget> m_calendar;
    int m_day;
};

} // namespace vorimo
