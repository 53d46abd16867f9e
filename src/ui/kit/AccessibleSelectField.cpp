/*
 * Answers for the combo box inside a SelectField and makes its choices' nodes on demand. Label,
 * chosen text and the open list's row come from the field, reached through the widget's parent;
 * the number of choices comes from the combo box. child() creates and registers nodes, and
 * m_choices keeps them until the destructor. While listRow() is 0 or more, state() gives up the
 * focus and focusChild() hands out that row, so the two have to change together.
 */
#include "ui/kit/AccessibleSelectField.h"

#include "ui/kit/AccessibleChoice.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextRun.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <utility>

namespace vorimo {

// The base class gets the combo box, not the field, which is why widget() can be cast to QComboBox
// in combo().
AccessibleSelectField::AccessibleSelectField(SelectField* field)
    : QAccessibleWidget(field->comboBox(), QAccessible::ComboBox) {}

AccessibleSelectField::~AccessibleSelectField() {
    // Deleting by id also takes the node out of Qt's registry; a plain delete would leave a
    // dangling entry there.
    for (AccessibleChoice* choice : std::as_const(m_choices))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(choice));
}

QComboBox* AccessibleSelectField::combo() const {
    return static_cast<QComboBox*>(widget());
}

SelectField* AccessibleSelectField::field() const {
    // Null once the combo box has no SelectField as its direct parent, so callers test the result.
    return qobject_cast<SelectField*>(widget()->parentWidget());
}

bool AccessibleSelectField::canAct() const {
    return field() && combo()->isEnabled() && combo()->count() > 0;
}

QString AccessibleSelectField::chosenText() const {
    const SelectField* f = field();
    // Line breaks and runs of spaces become single spaces, and the text interface counts its
    // offsets in this result: " Two\nweeks " is "Two weeks", 9 characters.
    return f ? f->currentText().simplified() : QString();
}

void* AccessibleSelectField::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleSelectField::text(QAccessible::Text t) const {
    const SelectField* f = field();
    if (!f)
        return QAccessibleWidget::text(t);
    switch (t) {
    case QAccessible::Name:
        // Named by its label, not its choice (Qt names a combo box by its text on Linux).
        return f->label().simplified();
    case QAccessible::Value:
        return chosenText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State AccessibleSelectField::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = true;
    s.expandable = true;
    const SelectField* f = field();
    // Without a field the box reads as collapsed.
    const bool open = f && f->isListOpen();
    s.expanded = open;
    s.collapsed = !open;
    // One focused node: the open list's current row, else the box.
    if (f && f->listRow() >= 0)
        s.focused = false;
    return s;
}

QAccessibleInterface* AccessibleSelectField::focusChild() const {
    if (const SelectField* f = field(); f && f->listRow() >= 0)
        return child(f->listRow());
    return QAccessibleWidget::focusChild();
}

int AccessibleSelectField::childCount() const {
    return combo()->count();
}

QAccessibleInterface* AccessibleSelectField::child(int index) const {
    // The count is checked against the combo box, not m_choices, which never shrinks: after going
    // from 5 choices to 3, the last two nodes stay but are no longer handed out. If the list grows
    // again, the same nodes return.
    if (index < 0 || index >= combo()->count() || !field())
        return nullptr;
    // Made once per index and kept: a screen reader holds on to the ids it was given.
    while (m_choices.size() <= index) {
        // Gaps are filled in order, so a node's place in m_choices equals its index: a first call
        // for 3 makes 0 to 3.
        auto* choice = new AccessibleChoice(field(), static_cast<int>(m_choices.size()));
        QAccessible::registerAccessibleInterface(choice);
        m_choices.append(choice);
    }
    return m_choices.at(index);
}

int AccessibleSelectField::indexOfChild(const QAccessibleInterface* child) const {
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        // A kept node beyond the present count is no child for now, in line with child().
        if (m_choices.at(i) == child)
            return i < combo()->count() ? static_cast<int>(i) : -1;
    }
    return -1;
}

QAccessibleInterface* AccessibleSelectField::childAt(int, int) const {
    return nullptr;
}

QStringList AccessibleSelectField::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (canAct())
        names << showMenuAction();
    return names;
}

void AccessibleSelectField::doAction(const QString& actionName) {
    // With no field, no choices or a disabled box, the list must not open; Qt still gets the
    // action.
    if (!canAct()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Press opens the list too, although this class adds only the menu action to the names.
    if (actionName == showMenuAction() || actionName == pressAction())
        combo()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleSelectField::keyBindingsForAction(const QString& actionName) const {
    if (actionName == showMenuAction())
        return {QStringLiteral("Down")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

// The text is read only and has no caret, so selection and cursor queries give constants and their
// setters do nothing.
void AccessibleSelectField::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

int AccessibleSelectField::selectionCount() const {
    return 0;
}

void AccessibleSelectField::addSelection(int, int) {}

void AccessibleSelectField::removeSelection(int) {}

void AccessibleSelectField::setSelection(int, int, int) {}

int AccessibleSelectField::cursorPosition() const {
    return 0;
}

void AccessibleSelectField::setCursorPosition(int) {}

QString AccessibleSelectField::text(int startOffset, int endOffset) const {
    // Keeps a negative length from mid(), which would read -1 as "up to the end".
    if (startOffset > endOffset)
        return {};
    return chosenText().mid(startOffset, endOffset - startOffset);
}

int AccessibleSelectField::characterCount() const {
    return static_cast<int>(chosenText().size());
}

QRect AccessibleSelectField::characterRect(int) const {
    return {};
}

int AccessibleSelectField::offsetAtPoint(const QPoint&) const {
    return -1;
}

void AccessibleSelectField::scrollToSubstring(int, int) {}

QString AccessibleSelectField::attributes(int offset, int* startOffset, int* endOffset) const {
    // Measured by characterCount(), hence on the same simplified text that text() cuts from.
    TextRun::at(offset, characterCount(), startOffset, endOffset);
    return {};
}

} // namespace vorimo
