#pragma once

#include <QDate>

namespace vorimo {

// The days a record's date field offers: from 1 January 2020 to today, or, where future days
// are allowed, to 31 December of the year after next.
struct DateRange {
    QDate first{};
    QDate last{};

    static DateRange forField(const QDate& today, bool allowFuture);
    bool contains(const QDate& day) const { return day >= first && day <= last; }
    // The day itself when inside, else the nearer end.
    QDate clamp(const QDate& day) const;
};

} // namespace vorimo
