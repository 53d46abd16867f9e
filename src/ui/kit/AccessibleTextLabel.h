#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class TextLabel;

// A TextLabel: static text, or a heading when it is a title (TextLabel::setHeading), named by
// its text on one line.
class AccessibleTextLabel final : public QAccessibleWidget {
public:
    explicit AccessibleTextLabel(TextLabel* label);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
};

} // namespace vorimo
