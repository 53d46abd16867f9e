#pragma once

#include "data/models/Loan.h"
#include "ui/sheets/RecordSheet.h"

#include <QDateTime>

namespace vorimo {

class AmountField;
class ActionChip;
class DateField;
class TextField;
class TextLabel;

// "Record repayment" against one loan, with the figures of the loan as it was handed in: a note
// on whether this month's minimum is met, the amount starting at the outstanding minimum (else
// the balance), one-tap chips for the minimum and the full balance, the day paid and a note.
// The minimum's rate in the note is the group's, 20% until the rules are known.
class RepaySheet final : public RecordSheet {
    Q_OBJECT

public:
    RepaySheet(ProviderContainer& container, Loan loan, QWidget* parent = nullptr);

    AmountField* amountField() const { return m_amount; }
    TextLabel* minimumNote() const { return m_note; }
    // "Minimum ..." only when the outstanding minimum is above 0; then "Full ...".
    QList<ActionChip*> chips() const { return m_chips; }
    DateField* dateField() const { return m_date; }
    TextField* notesField() const { return m_notes; }
    QDateTime date() const { return m_dateValue; }

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    void showRules(const std::optional<Rules>& rules);

    Loan m_loan;
    QWidget* m_box = nullptr;
    TextLabel* m_note = nullptr;
    AmountField* m_amount = nullptr;
    QList<ActionChip*> m_chips;
    DateField* m_date = nullptr;
    TextField* m_notes = nullptr;
    QDateTime m_dateValue;
};

QCoro::Task<void> showRepaySheet(QWidget* context, ProviderContainer& container, Loan loan);

} // namespace vorimo
