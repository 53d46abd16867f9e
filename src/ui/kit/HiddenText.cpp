#include "ui/kit/HiddenText.h"

#include <QLineEdit>
#include <QStyle>

namespace vorimo {

bool HiddenText::isHidden(const QLineEdit* editor) {
    // Echo-on-edit shows the text only while it is typed, and nothing of it afterwards: hidden.
    return editor && editor->echoMode() != QLineEdit::Normal;
}

QString HiddenText::masked(const QLineEdit* editor, qsizetype length) {
    if (!editor || editor->echoMode() == QLineEdit::NoEcho || length <= 0)
        return {};
    const int mask = editor->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, editor);
    return QString(length, mask > 0 ? QChar(mask) : QChar(0x25CF));
}

QString HiddenText::shown(const QLineEdit* editor) {
    if (!editor)
        return {};
    return isHidden(editor) ? masked(editor, editor->text().size()) : editor->text();
}

} // namespace vorimo
