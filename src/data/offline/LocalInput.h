#pragma once

#include "data/errors/ApiException.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

namespace vorimo {

// How the offline repository turns what a user typed into stored values.
namespace LocalInput {

// The text trimmed, or NULL when nothing but blanks is left (or nothing was given).
inline QVariant trimmedOrNull(const std::optional<QString>& text) {
    const QString t = text.value_or(QString()).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The text as given, or NULL.
inline QVariant orNull(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

// Throws ApiException 422 "Enter an amount above zero." unless the amount is a finite number above
// zero: anything else would be stored as garbage and poison every sum.
inline void requireAmount(double amount) {
    if (!(amount > 0) || !std::isfinite(amount))
        throw ApiException(QStringLiteral("Enter an amount above zero."), 422);
}

// Throws ApiException 422 with the message unless the date is a day that is stored as
// "yyyy-MM-dd" and reads back as that day (years 1 to 9999). An invalid date would be stored as
// empty text and read back as no date: a paid row would read as pending.
inline void requireDay(const QDate& date, const QString& message) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw ApiException(message, 422);
}

inline void requireDay(const QDateTime& dateTime, const QString& message) {
    if (!dateTime.isValid())
        throw ApiException(message, 422);
    requireDay(dateTime.date(), message);
}

// Throws ApiException 422 unless the month is a month number, 1 to 12.
inline void requireMonth(qint64 month) {
    if (month < 1 || month > 12)
        throw ApiException(QStringLiteral("The month is a month of the year (1-12)."), 422);
}

} // namespace LocalInput
} // namespace vorimo
