#pragma once

#include <QDate>

namespace vorimo {

// Calendar months that overflow the way a calendar constructor does: the same day number
// `months` later, and a day beyond the end of that month carried into the next one, so 31 January
// plus one month is 3 March (2 March in a leap year). QDate::addMonths would clamp it to February.
namespace LocalMonths {

QDate add(const QDate& date, int months);

} // namespace LocalMonths
} // namespace vorimo
