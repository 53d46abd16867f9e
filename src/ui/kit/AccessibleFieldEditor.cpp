/*
 * Answers accessibility queries for a QLineEdit from the live widget, keeping no state of its own.
 * The text interface reads through shown(), so content, length and attribute run agree while the
 * editor hides its text. Name, value and description depend on field(): inside a TextField they
 * follow that field, elsewhere Qt's own answers with two exceptions. Edits all end in
 * replaceText(), which does the checks and clamping; selection and cursor calls go on to the line
 * edit.
 */
#include "ui/kit/AccessibleFieldEditor.h"

#include "ui/kit/HiddenText.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextRun.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace vorimo {

AccessibleFieldEditor::AccessibleFieldEditor(QLineEdit* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

QLineEdit* AccessibleFieldEditor::editor() const {
    // The cast holds because the constructor, the one way in, accepts only a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

// Being a child of a TextField is not enough: a line edit that is not that field's editor() gets
// null too, and is then described as one on its own.
TextField* AccessibleFieldEditor::field() const {
    auto* f = qobject_cast<TextField*>(widget()->parentWidget());
    return f && f->editor() == widget() ? f : nullptr;
}

QString AccessibleFieldEditor::shown() const {
    return HiddenText::shown(editor());
}

// Each cast names its base before the pointer becomes void*: the bases lie at different addresses
// within the object, and the caller turns the pointer straight back into the interface type it
// asked for.
void* AccessibleFieldEditor::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleFieldEditor::text(QAccessible::Text t) const {
    const TextField* f = field();
    if (!f) {
        // A line edit of its own: named by its buddy label, its text (never a hidden one) its value.
        if (t == QAccessible::Value)
            return HiddenText::isHidden(editor()) ? QString() : editor()->text();
        const QString own = QAccessibleWidget::text(t);
        // The placeholder only fills in for an empty description, so one set on the widget wins.
        if (own.isEmpty() && t == QAccessible::Description)
            return editor()->placeholderText();
        return own;
    }
    switch (t) {
    case QAccessible::Name:
        return f->accessibleName().isEmpty() ? f->label() : f->accessibleName();
    case QAccessible::Value:
        // A password is never read out as a value, even while shown.
        return f->isPassword() || HiddenText::isHidden(editor()) ? QString() : editor()->text();
    case QAccessible::Description:
        return f->hasError() ? f->errorText() : f->helperText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State AccessibleFieldEditor::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const QLineEdit* e = editor();
    s.editable = !e->isReadOnly();
    s.readOnly = e->isReadOnly();
    s.focusable = true;
    // Follows what is hidden at this moment, not isPassword(), so it can change while the field
    // stays a password field.
    s.passwordEdit = HiddenText::isHidden(e);
    return s;
}

void AccessibleFieldEditor::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QLineEdit* e = editor();
    // A line edit has one selection at most, index 0; other indices leave both offsets at 0. The
    // end is exclusive: "bc" selected in "abcd" gives 1 and 3.
    if (selectionIndex != 0 || !e->hasSelectedText())
        return;
    *startOffset = e->selectionStart();
    *endOffset = e->selectionEnd();
}

int AccessibleFieldEditor::selectionCount() const {
    return editor()->hasSelectedText() ? 1 : 0;
}

void AccessibleFieldEditor::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void AccessibleFieldEditor::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        editor()->deselect();
}

void AccessibleFieldEditor::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    // The interface gives an end, QLineEdit wants a length: 2 to 5 becomes setSelection(2, 3).
    editor()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleFieldEditor::cursorPosition() const {
    return editor()->cursorPosition();
}

void AccessibleFieldEditor::setCursorPosition(int position) {
    editor()->setCursorPosition(position);
}

QString AccessibleFieldEditor::text(int startOffset, int endOffset) const {
    // Must come before mid(), which takes a length of -1 as "up to the end": 4 to 3 would
    // otherwise return everything from offset 4. An end beyond the text is cut off by mid()
    // itself.
    if (startOffset > endOffset)
        return {};
    return shown().mid(startOffset, endOffset - startOffset);
}

int AccessibleFieldEditor::characterCount() const {
    return static_cast<int>(shown().size());
}

QRect AccessibleFieldEditor::characterRect(int offset) const {
    const QLineEdit* e = editor();
    // Measured on what is drawn: the text, or its masking characters.
    const QString drawn = e->displayText();
    if (offset < 0 || offset >= drawn.size())
        return {};
    const QFontMetrics metrics(e->font());
    const QRect cursor = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The x at which the text starts, found by stepping back from the cursor by the width of what
    // precedes it, so a scrolled text is measured right. With characters 8 pixels wide and the
    // cursor at x 40 after three of them, the origin is 16, and the character at offset 5 starts
    // at 16 + 40 = 56.
    const int origin = cursor.x() - metrics.horizontalAdvance(drawn.left(e->cursorPosition()));
    const QRect box(origin + metrics.horizontalAdvance(drawn.left(offset)), cursor.y(),
                    metrics.horizontalAdvance(drawn.at(offset)), cursor.height());
    return QRect(e->mapToGlobal(box.topLeft()), box.size());
}

int AccessibleFieldEditor::offsetAtPoint(const QPoint& point) const {
    // cursorPositionAt() is not const, though it changes nothing.
    QLineEdit* e = editor();
    const QPoint local = e->mapFromGlobal(point);
    // cursorPositionAt() answers with a nearby position even for a point outside, so the bounds
    // are tested first.
    if (!e->rect().contains(local))
        return -1;
    return e->cursorPositionAt(local);
}

void AccessibleFieldEditor::scrollToSubstring(int startIndex, int endIndex) {
    // The order matters: each move scrolls its position into view, and the later one wins when the
    // range is wider than the box. The cursor is left at startIndex.
    editor()->setCursorPosition(endIndex);
    editor()->setCursorPosition(startIndex);
}

QString AccessibleFieldEditor::attributes(int offset, int* startOffset, int* endOffset) const {
    TextRun::at(offset, characterCount(), startOffset, endOffset);
    return {};
}

void AccessibleFieldEditor::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void AccessibleFieldEditor::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void AccessibleFieldEditor::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* e = editor();
    // insert() is a programmatic edit that a read-only or disabled line edit would still carry
    // out, so the refusal has to be made here, for deleteText() and insertText() as well.
    if (e->isReadOnly() || !e->isEnabled())
        return;
    const int length = static_cast<int>(e->text().size());
    // The start is clamped first, since it is the lower bound for the end. In "hello", 3 to 99
    // becomes 3 to 5, and 4 to 2 becomes 4 to 4, which inserts without deleting.
    const int start = std::clamp(startOffset, 0, length);
    const int end = std::clamp(endOffset, start, length);
    // Through the editor's own editing, so its validator, length limit and signals apply.
    e->setSelection(start, end - start);
    // Replaces the selection just made; an empty text therefore only deletes it, and an empty
    // selection only inserts at the start offset.
    e->insert(text);
}

} // namespace vorimo
