#pragma once

#include <QAccessibleWidget>
#include <QList>

class QComboBox;

namespace vorimo {

class AccessibleChoice;
class SelectField;

// The drop-down inside a SelectField: a combo box named by the field's label (never by its
// choice), valued by the chosen item's text (its value and its read-only text, which is what an
// AT-SPI reader says after the role), described by the field's message. Its children are the
// choices, one item each, the open list's rows while it is open; pressing one chooses it as the
// user does. Its own action opens the list: it steps to no other choice, as no key does.
class AccessibleSelectField final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleSelectField(SelectField* field);
    ~AccessibleSelectField() override;

    SelectField* field() const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // The chosen item's text, read only.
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

private:
    QString chosenText() const;
    QComboBox* combo() const;
    bool canAct() const;

    mutable QList<AccessibleChoice*> m_choices;
};

} // namespace vorimo
