#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace vorimo {

class TextField;

// A line edit: the one piece of editable text of a TextField, the node that takes focus, and any
// other line edit the program shows (Qt's own answers attribute runs that leave its text unread).
// A field's editor is named by the field's label, described by its error (else its helper line):
// the message is what a screen reader hears (Qt's invalid state means defunct to it). While the
// editor hides its text (a password), its value is empty and its text interface holds only
// masking characters; a password field's value stays empty while shown too. The text is one
// attribute run (TextRun).
class AccessibleFieldEditor final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface {
public:
    explicit AccessibleFieldEditor(QLineEdit* editor);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* editor() const;
    // The field whose editor this is; null for a line edit of its own.
    TextField* field() const;
    QString shown() const;
};

} // namespace vorimo
