#pragma once

#include "ui/kit/TapSurface.h"

#include <QTime>

#include <functional>
#include <memory>

namespace vorimo {

class Pickers;

// A box that looks like a field: the label, a clock icon and the time of day as "2:00 PM". A
// tap, Enter or Space opens the time picker at the value; a picked time is handed to onPicked
// (the field never changes its own value, the sheet does), a dismissed picker changes nothing.
class TimeField final : public TapSurface {
    Q_OBJECT

public:
    using OnPicked = std::function<void(const QTime&)>;

    TimeField(const QString& label, std::shared_ptr<Pickers> pickers, QWidget* parent = nullptr);

    QTime value() const { return m_value; }
    void setValue(const QTime& value);
    void setOnPicked(OnPicked onPicked) { m_onPicked = std::move(onPicked); }
    QString label() const { return m_label; }
    // The text shown for the value, in the en-US way ("2:00 PM").
    QString valueText() const;
    bool isPicking() const { return m_picking; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void open();

    QString m_label;
    std::shared_ptr<Pickers> m_pickers;
    QTime m_value;
    OnPicked m_onPicked;
    bool m_picking = false;
};

} // namespace vorimo
