#include "data/offline/LocalMonths.h"

namespace vorimo::LocalMonths {

QDate add(const QDate& date, int months) {
    if (!date.isValid())
        return date;
    // Months counted from year 0 so that negative steps fold into earlier years as well.
    const qint64 index = qint64(date.year()) * 12 + (date.month() - 1) + months;
    const qint64 year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int month = int(index - year * 12) + 1;
    return QDate(int(year), month, 1).addDays(date.day() - 1);
}

} // namespace vorimo::LocalMonths
