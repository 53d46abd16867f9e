#pragma once

#include "data/errors/ApiException.h"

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

} // namespace LocalInput
} // namespace vorimo
