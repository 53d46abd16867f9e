#include "ui/kit/AccessibleTextField.h"

#include "ui/kit/TextField.h"

#include <QLineEdit>

namespace vorimo {

AccessibleTextField::AccessibleTextField(TextField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

TextField* AccessibleTextField::field() const {
    return static_cast<TextField*>(widget());
}

QString AccessibleTextField::text(QAccessible::Text t) const {
    const TextField* f = field();
    switch (t) {
    case QAccessible::Name:
        return f->accessibleName().isEmpty() ? f->label() : f->accessibleName();
    case QAccessible::Value:
        // A password is never read out, even while shown.
        return f->isPassword() ? QString() : f->text();
    case QAccessible::Description:
        return f->hasError() ? f->errorText() : f->helperText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State AccessibleTextField::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const TextField* f = field();
    s.editable = !f->editor()->isReadOnly();
    s.readOnly = f->editor()->isReadOnly();
    s.focusable = true;
    s.focused = f->editor()->hasFocus();
    s.passwordEdit = f->isPassword();
    s.invalid = f->hasError();
    return s;
}

} // namespace vorimo
