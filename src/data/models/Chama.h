/*
 * Holds a group's name, currency and telephone as a plain value; two headers are equal when every
 * field matches.
 */
#pragma once

#include "data/util/Json.h"

#include <QString>

#include <optional>

namespace vorimo {

// The group header.
struct Chama {
    std::optional<QString> name{};
    QString currency = QStringLiteral("KES");
    std::optional<QString> telephone{};

    static Chama fromJson(const Json& object);

    bool operator==(const Chama&) const = default;
};

} // namespace vorimo
