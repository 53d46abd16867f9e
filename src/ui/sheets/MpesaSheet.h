#pragma once

#include "data/models/PaymentPurpose.h"
#include "ui/sheets/RecordSheet.h"

#include <optional>

namespace vorimo {

class AmountField;
class SegmentedButton;
class TextField;

// The M-Pesa request: without a member the signed-in member pays from their own phone ("Pay with
// M-Pesa"); with one an officer asks that member to pay ("Send M-Pesa request"). It only starts
// the prompt on the phone; the group's server records the payment once it is approved.
class MpesaSheet final : public RecordSheet {
    Q_OBJECT

public:
    struct Start {
        std::optional<qint64> memberId;
        std::optional<QString> phone;
        PaymentPurpose purpose = PaymentPurpose::contribution();
        std::optional<double> amount;
    };

    MpesaSheet(ProviderContainer& container, Start start, QWidget* parent = nullptr);

    SegmentedButton* purposeButton() const { return m_purposes; }
    TextField* phoneField() const { return m_phone; }
    AmountField* amountField() const { return m_amount; }
    PaymentPurpose purpose() const { return m_purpose; }

    // The phone's digits: at least 9 of them are an M-Pesa number.
    static bool isPhoneNumber(const QString& text);

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    Start m_start;
    SegmentedButton* m_purposes = nullptr;
    TextField* m_phone = nullptr;
    AmountField* m_amount = nullptr;
    PaymentPurpose m_purpose;
};

QCoro::Task<void> showMpesaSheet(QWidget* context, ProviderContainer& container,
                                 MpesaSheet::Start start = {});

} // namespace vorimo
