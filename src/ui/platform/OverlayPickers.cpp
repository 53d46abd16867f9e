/*
 * Shows a date or time dialog as an overlay and awaits the picked value. Both methods take the
 * same steps: build the dialog, name the widget that gets the focus, show it and return its
 * answer, where an empty optional means nothing was picked.
 */
#include "ui/platform/OverlayPickers.h"

#include "ui/frame/ShowOverlay.h"
#include "ui/platform/DatePickerDialog.h"
#include "ui/platform/TimePickerDialog.h"

namespace vorimo {

QCoro::Task<std::optional<QDate>> OverlayPickers::pickDate(QWidget* context, DatePickRequest request) {
    auto* dialog = new DatePickerDialog(request);
    OverlayOptions options;
    options.focus = dialog->focusTarget();
    // The day or button left focused is what a reader asks about while it reads the field.
    options.contentOutlivesClose = true;
    QCoro::Task<std::optional<QDate>> shown = showDialog<QDate>(context, dialog, options);
    std::optional<QDate> day = co_await std::move(shown);
    co_return day;
}

QCoro::Task<std::optional<QTime>> OverlayPickers::pickTime(QWidget* context, QTime initial) {
    auto* dialog = new TimePickerDialog(initial);
    OverlayOptions options;
    options.focus = dialog->focusTarget();
    // Set for the same reason as in pickDate.
    options.contentOutlivesClose = true;
    QCoro::Task<std::optional<QTime>> shown = showDialog<QTime>(context, dialog, options);
    std::optional<QTime> time = co_await std::move(shown);
    co_return time;
}

} // namespace vorimo
