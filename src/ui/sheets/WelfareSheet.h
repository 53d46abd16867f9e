#pragma once

#include "ui/sheets/RecordSheet.h"

#include <optional>

namespace vorimo {

class AmountField;
class Chip;
class TextArea;
class TextLabel;

// "Welfare claim": the member chooses the kind of claim (a chip per kind; a chosen one stays
// chosen until another is), the amount requested and what happened.
class WelfareSheet final : public RecordSheet {
    Q_OBJECT

public:
    explicit WelfareSheet(ProviderContainer& container, QWidget* parent = nullptr);

    QList<Chip*> typeChips() const { return m_chips; }
    TextLabel* typeError() const { return m_typeError; }
    AmountField* amountField() const { return m_amount; }
    TextArea* descriptionField() const { return m_description; }
    std::optional<qint64> typeId() const { return m_typeId; }

protected:
    bool check() override;
    void focusFirstProblem() override;
    QCoro::Task<void> send() override;

private:
    void showLookups(const AsyncValue<Lookups>& value);
    void choose(qint64 id);
    void describeChips();

    QWidget* m_chipRow = nullptr;
    QList<Chip*> m_chips;
    QList<qint64> m_chipIds;
    QList<NamedItem> m_shownTypes;
    TextLabel* m_typeError = nullptr;
    AmountField* m_amount = nullptr;
    TextArea* m_description = nullptr;
    std::optional<qint64> m_typeId;
};

QCoro::Task<void> showWelfareClaimSheet(QWidget* context, ProviderContainer& container);

} // namespace vorimo
