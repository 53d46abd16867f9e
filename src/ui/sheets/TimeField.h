#pragma once

#include "ui/sheets/PickerField.h"

#include <QTime>

#include <functional>
#include <memory>

namespace vorimo {

class Pickers;

// A field of the time of day, as "2:00 PM", with a clock icon. It opens the time picker at the
// value; a picked time is handed to onPicked (the field never changes its own value, the sheet
// does), a dismissed picker changes nothing.
class TimeField final : public PickerField {
    Q_OBJECT

public:
    using OnPicked = std::function<void(const QTime&)>;

    TimeField(const QString& label, std::shared_ptr<Pickers> pickers, QWidget* parent = nullptr);

    QTime value() const { return m_value; }
    void setValue(const QTime& value);
    void setOnPicked(OnPicked onPicked) { m_onPicked = std::move(onPicked); }
    // The text shown for the value, in the en-US way ("2:00 PM").
    QString valueText() const override;

protected:
    void pick() override;

private:
    QTime m_value;
    OnPicked m_onPicked;
};

} // namespace vorimo
