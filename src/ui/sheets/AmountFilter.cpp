#include "ui/sheets/AmountFilter.h"

#include "ui/sheets/AmountText.h"

namespace vorimo {

AmountFilter::AmountFilter(QObject* parent)
    : QValidator(parent) {}

QValidator::State AmountFilter::validate(QString& input, int& pos) const {
    const QString kept = AmountText::filtered(input);
    if (kept.size() != input.size()) {
        // The cursor moves back by the characters dropped in front of it.
        pos = static_cast<int>(AmountText::filtered(input.left(pos)).size());
        input = kept;
    }
    return Acceptable;
}

} // namespace vorimo
