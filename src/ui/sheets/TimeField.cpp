/*
 * Shows a time as text and runs the time picker in a detached coroutine, which outlives pick() and
 * may outlive the field.
 */
#include "ui/sheets/TimeField.h"

#include "session/reporting/DetachedTask.h"
#include "ui/platform/Pickers.h"
#include "ui/state/BusyGuard.h"

#include <QLocale>
#include <QPointer>

namespace vorimo {

TimeField::TimeField(const QString& label, std::shared_ptr<Pickers> pickers, QWidget* parent)
    : PickerField(label, Icon::named("schedule"), std::move(pickers), parent) {}

void TimeField::setValue(const QTime& value) {
    m_value = value;
    showValue();
}

QString TimeField::valueText() const {
    // Without a valid time, as before the first setValue, the text is empty.
    if (!m_value.isValid())
        return {};
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(m_value, QStringLiteral("h:mm AP"));
}

void TimeField::pick() {
    // The lambda captures nothing: its closure is gone once pick() returns, while parameters are
    // copied into the coroutine's frame.
    auto run = [](QPointer<TimeField> self, std::shared_ptr<Pickers> pickers,
                  QTime initial) -> QCoro::Task<void> {
        BusyGuard idle(self, [field = self.data()] { field->endPicking(); });
        QCoro::Task<std::optional<QTime>> asked = pickers->pickTime(self, initial);
        const std::optional<QTime> time = co_await std::move(asked);
        // The field may have been destroyed while the picker was open; the QPointer is then null.
        if (!self)
            co_return;
        if (time)
            self->answered();
        idle.release();
        if (time && self->m_onPicked)
            self->m_onPicked(*time);
    };
    startDetached(run(QPointer<TimeField>(this), pickers(), m_value));
}

} // namespace vorimo
