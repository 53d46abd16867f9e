#include "ui/sheets/AmountSlip.h"

#include "ui/kit/TextField.h"
#include "ui/sheets/AmountText.h"

#include <QApplication>
#include <QLineEdit>

namespace vorimo {

AmountSlip::AmountSlip(TextField* field, const QString& message, bool allowComma)
    : QObject(field)
    , m_field(field)
    , m_message(message)
    , m_allowComma(allowComma) {}

AmountSlip* AmountSlip::install(TextField* field, const QString& message, bool allowComma) {
    auto* slip = new AmountSlip(field, message, allowComma);
    field->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(field, &TextField::textChanged, slip, &AmountSlip::look);
    return slip;
}

bool AmountSlip::holdsSlip(const QString& text, bool allowComma) {
    return !AmountText::isTypable(text.trimmed(), allowComma);
}

void AmountSlip::look(const QString& text) {
    if (!holdsSlip(text, m_allowComma) || m_field->errorText() == m_message)
        return;
    // The error line is the editor's description, so screen readers are told of it too.
    m_field->setErrorText(m_message);
    QApplication::beep();
}

} // namespace vorimo
