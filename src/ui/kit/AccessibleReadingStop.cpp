/*
 * Reports a reading stop under the Whitespace role, its name taken from reading() at each query
 * and its other texts from Qt.
 */
#include "ui/kit/AccessibleReadingStop.h"

#include "ui/kit/ReadingStop.h"

namespace vorimo {

AccessibleReadingStop::AccessibleReadingStop(ReadingStop* stop)
    : QAccessibleWidget(stop, QAccessible::Whitespace) {}

QString AccessibleReadingStop::text(QAccessible::Text t) const {
    if (t == QAccessible::Name)
        return static_cast<const ReadingStop*>(widget())->reading();
    return QAccessibleWidget::text(t);
}

} // namespace vorimo
