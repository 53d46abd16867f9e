#include "ui/sheets/AmountFilter.h"

#include "ui/sheets/AmountText.h"

namespace vorimo {

AmountFilter::AmountFilter(QObject* parent, bool allowComma)
    : QValidator(parent)
    , m_allowComma(allowComma) {}

QValidator::State AmountFilter::validate(QString& input, int& pos) const {
    const QString kept = AmountText::filtered(input, m_allowComma);
    if (kept.size() != input.size()) {
        // The cursor moves back by the characters dropped in front of it.
        pos = static_cast<int>(AmountText::filtered(input.left(pos), m_allowComma).size());
        input = kept;
    }
    return Acceptable;
}

} // namespace vorimo
