#pragma once

// Typing into a field key by key, or pasting into it, as a user does.

#include "ui/kit/TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace vorimo::test {

// What becomes of the text a field holds before the new text is typed.
enum class Typing {
    AfterClearing, // the field is emptied without a key (QLineEdit::clear)
    OverSelection, // all of it is selected, and the first key typed replaces it
    AfterDeleting, // all of it is selected and deleted (QLineEdit::del)
};

// Whether the field takes the keyboard focus before anything else, as a click in it gives it.
enum class TypingFocus {
    AsItIs,
    TakenFirst,
};

// Types `text` key by key into the editor, after doing with its text what `how` says.
inline void typeInto(QLineEdit* editor, const QString& text, Typing how,
                     TypingFocus focus = TypingFocus::AsItIs) {
    QVERIFY(editor);
    if (focus == TypingFocus::TakenFirst)
        editor->setFocus();
    switch (how) {
    case Typing::AfterClearing:
        editor->clear();
        break;
    case Typing::OverSelection:
        editor->selectAll();
        break;
    case Typing::AfterDeleting:
        editor->selectAll();
        editor->del();
        break;
    }
    QTest::keyClicks(editor, text);
}

// The same into the field's editor.
inline void typeInto(TextField* field, const QString& text, Typing how,
                     TypingFocus focus = TypingFocus::AsItIs) {
    QVERIFY(field);
    typeInto(field->editor(), text, how, focus);
}

// How a user's text reaches a field.
enum class TextEntry {
    Typed,  // key by key
    Pasted, // from the clipboard, with Ctrl+V
};

// Puts `text` over all the editor holds (selected first), typed or pasted as `how` says.
inline void enterOverAll(QLineEdit* editor, const QString& text, TextEntry how) {
    QVERIFY(editor);
    editor->selectAll();
    if (how == TextEntry::Pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(editor, text);
    }
}

} // namespace vorimo::test
