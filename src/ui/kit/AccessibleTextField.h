#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class TextField;

// The box around a TextField's editor: an unnamed grouping, so that the field is read once, at
// its editor (which carries the label, the text and the message).
class AccessibleTextField final : public QAccessibleWidget {
public:
    explicit AccessibleTextField(TextField* field);

    QString text(QAccessible::Text t) const override;
};

} // namespace vorimo
