/*
 * Presents one entry of a select field to assistive technology as a list item under the field's
 * combo box. The item stores only its index and a weak pointer to the field, so its text and state
 * are looked up on each call and follow whatever entry now has that index. Whether the list is
 * open decides both the rectangle and the visibility it reports, and a press goes back through the
 * field.
 */
#include "ui/kit/AccessibleChoice.h"

#include "ui/kit/SelectField.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>
#include <QWindow>

namespace vorimo {

AccessibleChoice::AccessibleChoice(SelectField* field, int index)
    : m_field(field)
    , m_index(index) {}

bool AccessibleChoice::isValid() const {
    // An item can outlast its entry: index 4 becomes invalid once the field holds 4 entries or
    // fewer.
    return m_field && m_index < m_field->count();
}

QWindow* AccessibleChoice::window() const {
    return m_field && m_field->window() ? m_field->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleChoice::parent() const {
    return m_field ? QAccessible::queryAccessibleInterface(m_field->comboBox()) : nullptr;
}

QString AccessibleChoice::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    // Line breaks and runs of spaces in the entry become single spaces, so the name reads as one
    // line.
    return m_field->itemText(m_index).simplified();
}

QRect AccessibleChoice::rect() const {
    if (!m_field)
        return {};
    const QComboBox* combo = m_field->comboBox();
    // Where the open list draws the row; the box itself while the list is closed.
    if (const QAbstractItemView* list = combo->view(); list && m_field->isListOpen() && isValid()) {
        // The row's rectangle is in viewport coordinates, hence the mapping through the viewport
        // below. A row without a valid rectangle falls back to the box.
        const QRect row = list->visualRect(list->model()->index(m_index, combo->modelColumn()));
        if (row.isValid())
            return QRect(list->viewport()->mapToGlobal(row.topLeft()), row.size());
    }
    return QRect(combo->mapToGlobal(QPoint(0, 0)), combo->size());
}

QAccessible::Role AccessibleChoice::role() const {
    return QAccessible::ListItem;
}

QAccessible::State AccessibleChoice::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const QComboBox* combo = m_field->comboBox();
    s.selectable = true;
    // Selection and focus are separate: with current index 1 and list row 3, entry 1 is selected
    // and entry 3 has the focus.
    s.selected = combo->currentIndex() == m_index;
    s.focusable = true;
    // The open list's current row holds the keyboard's focus.
    s.focused = m_field->listRow() == m_index;
    s.disabled = !m_field->isEnabled();
    // A closed list's choices are not on screen.
    const bool open = m_field->isListOpen();
    s.invisible = !m_field->isVisible() || !open;
    s.offscreen = !open;
    return s;
}

void* AccessibleChoice::interface_cast(QAccessible::InterfaceType type) {
    // The caller gets a void pointer, so it must already point at the action base and not at the
    // start of the object.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleChoice::actionNames() const {
    if (!isValid() || !m_field->isEnabled())
        return {};
    return {pressAction()};
}

void AccessibleChoice::doAction(const QString& actionName) {
    if (actionName == pressAction() && isValid())
        m_field->choose(m_index);
}

QStringList AccessibleChoice::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace vorimo
