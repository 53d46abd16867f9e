#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class TextField;

// A TextField as one piece of editable text: named by its label, valued by its text (never a
// password's), described by its error or helper line.
class AccessibleTextField final : public QAccessibleWidget {
public:
    explicit AccessibleTextField(TextField* field);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

private:
    TextField* field() const;
};

} // namespace vorimo
