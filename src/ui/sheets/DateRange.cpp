/*
 * Sets the limits for picking a day: with future days allowed, 5 March 2026 gives 31 December 2028
 * as the last.
 */
#include "ui/sheets/DateRange.h"

namespace vorimo {

DateRange DateRange::forField(const QDate& today, bool allowFuture) {
    DateRange range;
    range.first = QDate(2020, 1, 1);
    range.last = allowFuture ? QDate(today.year() + 2, 12, 31) : today;
    return range;
}

QDate DateRange::clamp(const QDate& day) const {
    // An invalid day has no nearer end, so it goes to the first.
    if (!day.isValid() || day < first)
        return first;
    return day > last ? last : day;
}

} // namespace vorimo
