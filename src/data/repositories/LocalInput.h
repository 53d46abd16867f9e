#pragma once

#include <QString>
#include <QVariant>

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

} // namespace LocalInput
} // namespace vorimo
