#pragma once

#include "data/models/Payout.h"
#include "ui/sheets/RecordSheet.h"

#include <QDateTime>

#include <optional>

namespace vorimo {

class AmountField;
class DateField;
class SelectField;
class TextField;

// The merry-go-round payout: pays a member out now, lines up a coming winner (scheduled: not
// money out, and not a turn, until marked paid) or edits a payout already entered. An edit is
// scheduled exactly when its payout is. The service fee starts at the rules' fee of the pick
// lists loaded when the sheet opens ("0" without them) and is sent as 0 when left empty.
//
// It saves on its own rather than through runAction: when the repository answers 409 (the
// member has had more turns than others) it asks "Not their turn yet" and, on "Pay anyway",
// checks the form again and sends the same payout with force set.
class PayoutSheet final : public RecordSheet {
    Q_OBJECT

public:
    PayoutSheet(ProviderContainer& container, std::optional<Payout> payout, bool scheduled,
                QWidget* parent = nullptr);

    SelectField* memberField() const { return m_member; }
    AmountField* amountField() const { return m_amount; }
    TextField* feeField() const { return m_fee; }
    DateField* dateField() const { return m_date; }
    TextField* notesField() const { return m_notes; }

    bool isScheduled() const { return m_scheduled; }
    std::optional<qint64> memberId() const { return m_memberId; }
    QDateTime date() const { return m_dateValue; }

    // The fee as sent: read as every amount is, empty read as 0; none when it is no amount.
    static std::optional<double> feeOf(const QString& text);
    // The fee's message for digits written otherwise than as an amount, or a key it cannot take.
    static QString feeDigitsMessage();

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    void showLookups(const AsyncValue<Lookups>& value);
    QString successText() const;
    // The fee field's message for `text`; empty when it is sent as it stands.
    QString feeMessage(const QString& text) const;

    std::optional<Payout> m_payout;
    bool m_scheduled;
    SelectField* m_member = nullptr;
    AmountField* m_amount = nullptr;
    TextField* m_fee = nullptr;
    DateField* m_date = nullptr;
    TextField* m_notes = nullptr;
    std::optional<qint64> m_memberId;
    QDateTime m_dateValue;
};

// Opens the payout sheet from `context` and completes when it has closed. Three forms:
// showPayoutSheet(context, container) pays out now; showPayoutSheet(context, container,
// std::nullopt, true) schedules the next winner; showPayoutSheet(context, container, payout)
// edits that payout, scheduled as the payout is (`scheduled` is then ignored).
QCoro::Task<void> showPayoutSheet(QWidget* context, ProviderContainer& container,
                                  std::optional<Payout> payout = std::nullopt, bool scheduled = false);

} // namespace vorimo
