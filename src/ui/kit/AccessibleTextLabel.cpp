/*
 * Tells assistive technology what a text label is and says. Role and name are asked of the label
 * at each query, so nothing here goes stale when its text or heading flag changes. The casts to
 * TextLabel hold because the constructor takes no other widget.
 */
#include "ui/kit/AccessibleTextLabel.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/kit/TextLabel.h"

namespace vorimo {

AccessibleTextLabel::AccessibleTextLabel(TextLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QAccessible::Role AccessibleTextLabel::role() const {
    return static_cast<const TextLabel*>(widget())->isHeading() ? QAccessible::Heading
                                                                : QAccessible::StaticText;
}

QString AccessibleTextLabel::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QString named = widget()->accessibleName();
        return KitAccessibility::oneLine(named.isEmpty() ? static_cast<const TextLabel*>(widget())->text()
                                                         : named);
    }
    return QAccessibleWidget::text(t);
}

} // namespace vorimo
