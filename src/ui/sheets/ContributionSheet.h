#pragma once

#include "ui/sheets/RecordSheet.h"

#include <QDateTime>

#include <optional>

namespace vorimo {

class AmountField;
class DateField;
class SelectField;
class TextField;

// "Record savings": an officer records a member's monthly contribution, which fills that
// member's pending row of the month or adds a paid one. The amount starts at the rules' monthly
// contribution when the pick lists are already there when the sheet opens (never later); the
// month and the day start at the clock's today.
class ContributionSheet final : public RecordSheet {
    Q_OBJECT

public:
    ContributionSheet(ProviderContainer& container, std::optional<qint64> memberId,
                      QWidget* parent = nullptr);

    SelectField* memberField() const { return m_member; }
    AmountField* amountField() const { return m_amount; }
    SelectField* monthField() const { return m_month; }
    DateField* dateField() const { return m_date; }
    TextField* notesField() const { return m_notes; }

    std::optional<qint64> memberId() const { return m_memberId; }
    int month() const { return m_monthValue; }
    QDateTime date() const { return m_dateValue; }

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    void showLookups(const AsyncValue<Lookups>& value);

    SelectField* m_member = nullptr;
    AmountField* m_amount = nullptr;
    SelectField* m_month = nullptr;
    DateField* m_date = nullptr;
    TextField* m_notes = nullptr;
    std::optional<qint64> m_memberId;
    int m_monthValue = 1;
    QDateTime m_dateValue;
};

// Opens the contribution sheet from `context`, with the member already chosen when given;
// completes when it has closed.
QCoro::Task<void> showRecordContributionSheet(QWidget* context, ProviderContainer& container,
                                              std::optional<qint64> memberId = std::nullopt);

} // namespace vorimo
