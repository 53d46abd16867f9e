#pragma once

#include "data/models/InterestRate.h"
#include "ui/sheets/RecordSheet.h"

#include <optional>

namespace vorimo {

class SegmentedButton;
class TextField;
class ToggleRow;

// One of the group's monthly loan rates, typed as a percentage and sent as a fraction (7 is
// 0.07). A new rate chooses its kind (reducing balance or initial / penalty) and is sent active;
// an existing one keeps its kind and may be switched off or on.
class InterestRateSheet final : public RecordSheet {
    Q_OBJECT

public:
    InterestRateSheet(ProviderContainer& container, std::optional<InterestRate> rate,
                      QWidget* parent = nullptr);

    TextField* rateField() const { return m_percent; }
    // Only for a new rate.
    SegmentedButton* kindButton() const { return m_kind; }
    // Only for an existing rate.
    ToggleRow* activeRow() const { return m_activeRow; }
    bool isReducing() const { return m_reducing; }
    bool isActive() const { return m_active; }

    // A stored fraction as the field shows it: the percentage to two decimals ("7", "7.50").
    static QString percentOf(double rate);
    // The fraction of a typed percentage above 0 and at most 100; none for anything else, a
    // comma included (decimals are written with a point).
    static std::optional<double> rateOf(const QString& text);
    // Why a typed rate is refused, empty when it is taken: a comma gets how decimals are written,
    // anything else the range.
    static QString messageOf(const QString& text);

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    std::optional<InterestRate> m_rate;
    TextField* m_percent = nullptr;
    SegmentedButton* m_kind = nullptr;
    ToggleRow* m_activeRow = nullptr;
    bool m_reducing = true;
    bool m_active = true;
};

// Opens the rate sheet from `context`: a new rate without `rate`, else that rate to edit;
// completes when it has closed. A new rate's field has the focus when it opens.
QCoro::Task<void> showInterestRateSheet(QWidget* context, ProviderContainer& container,
                                        std::optional<InterestRate> rate = std::nullopt);

} // namespace vorimo
