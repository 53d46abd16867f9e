#pragma once

#include "data/util/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

// Every format in which the views show money, counts, dates and phone numbers. Numbers use the
// English symbols (1,234.50) and dates the application's one locale, English (United States),
// whatever the machine's locale is. Roundings are half away from zero.
class Fmt final {
public:
    Fmt() = delete;

    // "KES 2,500", "KES 2,500.50": two decimals only when the amount has cents.
    static QString money(double amount, const QString& currency = QStringLiteral("KES"));
    // As money, but compact from 100000 up: "KES 250K", "KES -1.23M"; past 9999T with its power
    // of ten: "KES 1E24".
    static QString moneyCompact(double amount, const QString& currency = QStringLiteral("KES"));
    // The number alone, compact from 10000 up ("12.3K"), else whole ("9,999"); for chart axes.
    static QString compact(double number);
    // Thousands grouped, no decimals.
    static QString count(double number);
    // One or two upper-case letters ("JD" for "jane wanjiku doe"), or "?".
    static QString initials(const QString& name);

    static QString date(const QDate& date);              // "5 Mar 2024"
    static QString date(const QDateTime& dateTime);      // its date, as above
    static QString dateTime(const QDateTime& dateTime);  // "5 Mar 2024, 14:07"
    static QString shortDate(const QDate& date);         // "5 Mar"
    static QString shortDate(const QDateTime& dateTime); // its date, as above

    // A past day relative to today: "Today", "Yesterday", the weekday within a week, else a date.
    // Days are calendar days, so a daylight-saving change never shifts them.
    static QString relativeDay(const QDate& date, const Clock& clock = *Clock::system());
    static QString relativeDay(const QDateTime& dateTime, const Clock& clock = *Clock::system());
    // A due day relative to today: "Today", "Tomorrow", "In 3 days", "3 days ago".
    static QString untilDay(const QDate& date, const Clock& clock = *Clock::system());
    static QString untilDay(const QDateTime& dateTime, const Clock& clock = *Clock::system());

    // "Good morning" before 12, "Good afternoon" until 16:59, then "Good evening".
    static QString greeting(const Clock& clock = *Clock::system());
    // A Kenyan mobile number as "+254 712 345 678"; any other text unchanged; none gives "".
    static QString phone(const std::optional<QString>& phone);
    // The English ordinal of a day or place: "1st", "2nd", "3rd", "4th", "11th", "21st", "112th".
    static QString ordinal(qint64 number);
};

} // namespace vorimo
