#pragma once

#include "ui/platform/Pickers.h"

#include <QList>

#include <functional>

namespace vorimo::test {

// The pickers' test double: records every request and answers what the test scripted (a day, a
// time, or none as if cancelled), at once. `onDate` may answer instead, for a picker held open.
class ScriptedPickers final : public Pickers {
public:
    using DateAnswer = std::function<QCoro::Task<std::optional<QDate>>(QWidget*, DatePickRequest)>;

    QCoro::Task<std::optional<QDate>> pickDate(QWidget* context, DatePickRequest request) override {
        m_dateRequests.append(request);
        if (onDate) {
            QCoro::Task<std::optional<QDate>> answer = onDate(context, request);
            std::optional<QDate> day = co_await std::move(answer);
            co_return day;
        }
        co_return nextDate;
    }
    QCoro::Task<std::optional<QTime>> pickTime(QWidget*, QTime initial) override {
        m_timeRequests.append(initial);
        co_return nextTime;
    }

    std::optional<QDate> nextDate;
    std::optional<QTime> nextTime;
    DateAnswer onDate;

    const QList<DatePickRequest>& dateRequests() const { return m_dateRequests; }
    const QList<QTime>& timeRequests() const { return m_timeRequests; }

private:
    QList<DatePickRequest> m_dateRequests;
    QList<QTime> m_timeRequests;
};

} // namespace vorimo::test
