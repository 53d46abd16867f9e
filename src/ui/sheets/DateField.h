#pragma once

#include "ui/kit/TapSurface.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace vorimo {

class Clock;
class Pickers;

// A box that looks like a field: the label, a calendar icon and the day as "5 Mar 2026". A tap,
// Enter or Space opens the date picker from 1 January 2020 to today, or to 31 December of the
// year after next when future days are allowed ("today" read from the clock at the tap). A
// picked day is handed to onPicked; the field never changes its own value, the sheet does.
class DateField final : public TapSurface {
    Q_OBJECT

public:
    using OnPicked = std::function<void(const QDate&)>;

    DateField(const QString& label, bool allowFuture, std::shared_ptr<Pickers> pickers,
              std::shared_ptr<const Clock> clock, QWidget* parent = nullptr);

    QDateTime value() const { return m_value; }
    void setValue(const QDateTime& value);
    void setOnPicked(OnPicked onPicked) { m_onPicked = std::move(onPicked); }
    QString label() const { return m_label; }
    // The text shown for the value.
    QString valueText() const;
    // True while its picker is open.
    bool isPicking() const { return m_picking; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

private:
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_allowFuture;
    std::shared_ptr<Pickers> m_pickers;
    std::shared_ptr<const Clock> m_clock;
    QDateTime m_value;
    OnPicked m_onPicked;
    bool m_picking = false;
};

} // namespace vorimo
