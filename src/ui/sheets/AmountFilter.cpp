#include "ui/sheets/AmountFilter.h"

#include "ui/kit/TextField.h"
#include "ui/sheets/AmountText.h"

#include <QApplication>
#include <QLineEdit>

namespace vorimo {

AmountFilter::AmountFilter(QObject* parent, bool allowComma)
    : QValidator(parent)
    , m_allowComma(allowComma) {}

QValidator::State AmountFilter::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    if (AmountText::isTypable(input, m_allowComma))
        // Acceptable even when it is no amount yet ("2,5" on the way to "2,500"): the sheet's
        // check says so, and Enter must still reach it.
        return Acceptable;
    emit refused();
    return Invalid;
}

AmountFilter* AmountFilter::install(TextField* field, const QString& message, bool allowComma) {
    QLineEdit* editor = field->editor();
    auto* filter = new AmountFilter(editor, allowComma);
    editor->setValidator(filter);
    editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The error line is the editor's description, so screen readers are told of it too.
    connect(filter, &AmountFilter::refused, field, [field, message] {
        field->setErrorText(message);
        QApplication::beep();
    });
    return filter;
}

} // namespace vorimo
