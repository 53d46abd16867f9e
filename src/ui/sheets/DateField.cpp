/*
 * Opens the date picker on a tap and reports the picked day through a callback, leaving the stored
 * value to the owner. The picking runs as a detached coroutine that may outlast the field, so the
 * field is held by a QPointer and tested again after the wait.
 */
#include "ui/sheets/DateField.h"

#include "data/util/Clock.h"
#include "data/util/Fmt.h"
#include "session/reporting/DetachedTask.h"
#include "ui/platform/Pickers.h"
#include "ui/sheets/DateRange.h"
#include "ui/state/BusyGuard.h"

#include <QPointer>

namespace vorimo {

DateField::DateField(const QString& label, bool allowFuture, std::shared_ptr<Pickers> pickers,
                     std::shared_ptr<const Clock> clock, QWidget* parent)
    : PickerField(label, Icon::named("calendar_today"), std::move(pickers), parent)
    , m_allowFuture(allowFuture)
    , m_clock(std::move(clock)) {
    setForetold(true);
}

void DateField::setValue(const QDateTime& value) {
    m_value = value;
    showValue();
}

QString DateField::valueText() const {
    return m_value.isValid() ? Fmt::date(m_value) : QString();
}

void DateField::pick() {
    const DateRange range = DateRange::forField(m_clock->today(), m_allowFuture);
    DatePickRequest request;
    request.first = range.first;
    request.last = range.last;
    // An empty field has an invalid date, which clamp() turns into the first day, so the picker
    // then opens at 1 January 2020.
    request.initial = range.clamp(m_value.date());
    // Shown before the focus comes back, so the field is read once, with the day picked.
    request.onChosen = [self = QPointer<DateField>(this)](const QDate& day) {
        if (self)
            self->foretellValue(Fmt::date(day));
    };
    // The lambda captures nothing and gets all it needs as parameters. Those are copied into the
    // coroutine's frame, whereas captures would die with the lambda when pick() returns.
    auto run = [](QPointer<DateField> self, std::shared_ptr<Pickers> pickers,
                  DatePickRequest request) -> QCoro::Task<void> {
        BusyGuard idle(self, [field = self.data()] { field->endPicking(); });
        QCoro::Task<std::optional<QDate>> asked = pickers->pickDate(self, request);
        const std::optional<QDate> day = co_await std::move(asked);
        if (!self)
            co_return;
        // No day means the picker closed without a choice: the callback is not called and the
        // value stays.
        if (day)
            self->answered();
        idle.release();
        if (day && self->m_onPicked)
            self->m_onPicked(*day);
    };
    startDetached(run(QPointer<DateField>(this), pickers(), request));
}

} // namespace vorimo
