#pragma once

#include "ui/sheets/RecordSheet.h"

#include <optional>

class QSlider;

namespace vorimo {

class AmountField;
class SelectField;
class TextArea;
class TextLabel;

// "Apply for a loan": the member asks for an amount over 1 to 12 months, optionally at one of
// the group's rates, and says what it is for. The loan limit is shown as information only. The
// rates offered are the pick lists' rates, else the rules' active ones, else no rate field at
// all; a chosen rate that a reload drops is still sent as chosen.
class ApplyLoanSheet final : public RecordSheet {
    Q_OBJECT

public:
    ApplyLoanSheet(ProviderContainer& container, std::optional<double> loanLimit, QWidget* parent = nullptr);

    AmountField* amountField() const { return m_amount; }
    TextLabel* periodLabel() const { return m_period; }
    QSlider* monthsSlider() const { return m_slider; }
    // The slider's value label: the months in digits.
    TextLabel* monthsValueLabel() const { return m_monthsValue; }
    // The rate's drop-down with the gaps around it; hidden while there are no rates to offer.
    QWidget* rateBlock() const { return m_rateBlock; }
    // Hidden while there are no rates to offer.
    SelectField* rateField() const { return m_rate; }
    TextArea* purposeField() const { return m_purpose; }
    int months() const { return m_months; }
    std::optional<qint64> interestRateId() const { return m_rateId; }

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    void showLookups(const AsyncValue<Lookups>& value);
    void showMonths();
    void styleSlider();

    std::optional<double> m_loanLimit;
    AmountField* m_amount = nullptr;
    TextLabel* m_period = nullptr;
    QSlider* m_slider = nullptr;
    TextLabel* m_monthsValue = nullptr;
    QWidget* m_rateBlock = nullptr;
    SelectField* m_rate = nullptr;
    TextArea* m_purpose = nullptr;
    int m_months = 1;
    std::optional<qint64> m_rateId;
};

QCoro::Task<void> showApplyLoanSheet(QWidget* context, ProviderContainer& container,
                                     std::optional<double> loanLimit = std::nullopt);

} // namespace vorimo
