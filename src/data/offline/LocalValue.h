#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace vorimo {

// Readers of single stored values, as the offline repository turns store rows into typed rows.
// None of them throws: a value of the wrong kind gives the reader's fallback.
namespace LocalValue {

// A text as it is, anything else in its written form; a missing value gives "null".
QString text(const QVariant& value);
// None for a missing value, else text(value).
std::optional<QString> textOrNull(const QVariant& value);
// A number as a real, else the text form parsed as a finite real; 0 when that fails.
double num(const QVariant& value);
// Only text of at least 10 characters: "yyyy-MM-dd" as local midnight, longer text as an ISO 8601
// date and time (a blank may stand for the "T"), in local time when no zone is given.
std::optional<QDateTime> date(const QVariant& value);
// "yyyy-MM-dd": the form of every date the offline repository writes into a row.
QString day(const QDate& date);
inline QString day(const QDateTime& dateTime) {
    return day(dateTime.date());
}

} // namespace LocalValue
} // namespace vorimo
