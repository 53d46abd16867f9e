#pragma once

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class QWidget;

namespace vorimo {

// What a date picker is asked for: where it starts and the days it offers (first to last, both
// included). `onChosen`, when given, is told the day as the picker closes with it, before the
// focus goes back to where it was opened from; the awaited answer follows.
struct DatePickRequest {
    QDate initial{};
    QDate first{};
    QDate last{};
    std::function<void(const QDate&)> onChosen{};
};

// The date and time pickers of the platform. Each is awaited and answers the picked value, or
// none when the user cancelled; none also when the window the picker belongs to is gone.
// context is the widget the picker is opened from (it decides the window and the focus to go
// back to). Never a nested event loop.
class Pickers {
public:
    virtual ~Pickers() = default;

    // A day between request.first and request.last.
    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, DatePickRequest request) = 0;
    // A time of day, in minutes.
    virtual QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial) = 0;
};

} // namespace vorimo
