#pragma once

#include "ui/sheets/PickerField.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace vorimo {

class Clock;
class Pickers;

// A field of the day, as "5 Mar 2026", with a calendar icon. It opens the date picker from
// 1 January 2020 to today, or to 31 December of the year after next when future days are allowed
// ("today" read from the clock at the tap). A picked day is handed to onPicked; the field never
// changes its own value, the sheet does.
class DateField final : public PickerField {
    Q_OBJECT

public:
    using OnPicked = std::function<void(const QDate&)>;

    DateField(const QString& label, bool allowFuture, std::shared_ptr<Pickers> pickers,
              std::shared_ptr<const Clock> clock, QWidget* parent = nullptr);

    QDateTime value() const { return m_value; }
    void setValue(const QDateTime& value);
    void setOnPicked(OnPicked onPicked) { m_onPicked = std::move(onPicked); }
    QString valueText() const override;

protected:
    void pick() override;

private:
    bool m_allowFuture;
    std::shared_ptr<const Clock> m_clock;
    QDateTime m_value;
    OnPicked m_onPicked;
};

} // namespace vorimo
