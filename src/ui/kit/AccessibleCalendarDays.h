#pragma once

#include <QAccessibleWidget>
#include <QList>

class QCalendarWidget;
class QTableView;

namespace vorimo {

class AccessibleCalendarDay;

// The day grid of a QCalendarWidget, which Qt reads as a table of bare numbers ("5"): a list
// named by the month it shows ("March 2026") whose items are that month's days, each named in
// full ("Thursday, 5 March 2026"), selected while chosen and pressed to choose it. The grid's
// focus and selection events tell of the chosen day's item (KitAccessibility moves them there).
class AccessibleCalendarDays final : public QAccessibleWidget {
public:
    // The calendar whose day grid `view` is, or nullptr.
    static QCalendarWidget* calendarOf(const QObject* view);

    explicit AccessibleCalendarDays(QTableView* view);
    ~AccessibleCalendarDays() override;

    QCalendarWidget* calendar() const;
    // The item of the chosen day while the shown month holds it, else nullptr.
    QAccessibleInterface* chosenDay() const;

    QString text(QAccessible::Text t) const override;
    // Not focused while its chosen day is: one focused node at a time.
    QAccessible::State state() const override;
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    mutable QList<AccessibleCalendarDay*> m_days;
};

} // namespace vorimo
