#pragma once

#include "ui/platform/Pickers.h"

#include <QDate>
#include <QWidget>

class QCalendarWidget;

namespace vorimo {

class Button;
class TextLabel;

// The content of the date picker dialog: the chosen day written out above a month calendar
// that offers only the request's days, and "Cancel" and "OK". Enter or a double click on a
// day picks it. Closes its dialog with the picked QDate. Page Down past the last month offered
// (Page Up before the first) tells screen readers there is none.
class DatePickerDialog final : public QWidget {
    Q_OBJECT

public:
    explicit DatePickerDialog(const DatePickRequest& request, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QWidget* focusTarget() const;
    Button* okButton() const { return m_ok; }
    Button* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(const QDate& day);
    void applyTheme();
    void showChosen();
    // Tells screen readers the month the grid turned to (and the day focused in it).
    void tellMonth();
    // Tells screen readers that no month lies beyond the one shown, when none does.
    void tellNoMonthBeyond(bool later);

    QCalendarWidget* m_calendar = nullptr;
    TextLabel* m_chosen = nullptr;
    Button* m_ok = nullptr;
    Button* m_cancel = nullptr;
    QDate m_told;
    std::function<void(const QDate&)> m_onChosen;
};

} // namespace vorimo
