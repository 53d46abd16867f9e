#pragma once

#include "ui/platform/Pickers.h"

namespace vorimo {

// The real pickers: a calendar or a time dialog on the modal layer of the context's window,
// awaited like every dialog. Escape, a tap outside or "Cancel" answers none.
class OverlayPickers final : public Pickers {
public:
    QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, DatePickRequest request) override;
    QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial) override;
};

} // namespace vorimo
