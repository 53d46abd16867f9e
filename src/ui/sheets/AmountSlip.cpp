#include "ui/sheets/AmountSlip.h"

#include "ui/kit/TextField.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/NumberText.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTextCharFormat>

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
    // The marks are drawn in the theme's error colour.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, slip, [slip] {
        if (slip->m_marked)
            slip->mark();
    });
    return slip;
}

void AmountSlip::setCommaMessage(const QString& message) {
    m_commaMessage = message;
}

bool AmountSlip::holdsSlip(const QString& text, bool allowComma) {
    return !AmountText::isTypable(text.trimmed(), allowComma);
}

void AmountSlip::look(const QString& text) {
    // After the edit has ended: the editor is still inside it now.
    QMetaObject::invokeMethod(this, &AmountSlip::mark, Qt::QueuedConnection);
    if (!holdsSlip(text, m_allowComma))
        return;
    const bool onlyCommas = !m_allowComma && !m_commaMessage.isEmpty() && NumberText::commaForPoint(text);
    const QString& message = onlyCommas ? m_commaMessage : m_message;
    if (m_field->errorText() == message)
        return;
    // The error line is the editor's description, so screen readers are told of it too.
    m_field->setErrorText(message);
    QApplication::beep();
}

bool AmountSlip::isFigureCharacter(QChar c) const {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           (m_allowComma && c == QLatin1Char(',')) || c.isSpace();
}

void AmountSlip::mark() {
    // The characters no figure is written with are drawn in the error colour and underlined: in
    // the amount's heavy face the letter O is drawn as the digit 0, and "25OO" would read as
    // "2500" beside a message saying it is wrong. A line edit takes text formats only from an
    // input method event, at offsets from the cursor; an event without text changes no text.
    QLineEdit* editor = m_field->editor();
    const QString text = editor->text();
    QTextCharFormat wrong;
    wrong.setForeground(AppTheme::active().textField.errorEdge);
    wrong.setFontUnderline(true);
    QList<QInputMethodEvent::Attribute> formats;
    const int cursor = editor->cursorPosition();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isFigureCharacter(text.at(i)))
            formats.append(
                QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, int(i) - cursor, 1, wrong));
    }
    if (formats.isEmpty() && !m_marked)
        return;
    m_marked = !formats.isEmpty();
    QInputMethodEvent event(QString(), formats);
    QCoreApplication::sendEvent(editor, &event);
}

} // namespace vorimo
