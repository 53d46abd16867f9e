/*
 * Blanks the name, description and value of the box around a text field, even when set on the
 * widget; other texts are Qt's.
 */
#include "ui/kit/AccessibleTextField.h"

#include "ui/kit/TextField.h"

namespace vorimo {

AccessibleTextField::AccessibleTextField(TextField* field)
    : QAccessibleWidget(field, QAccessible::Grouping) {}

QString AccessibleTextField::text(QAccessible::Text t) const {
    if (t == QAccessible::Name || t == QAccessible::Description || t == QAccessible::Value)
        return {};
    return QAccessibleWidget::text(t);
}

} // namespace vorimo
