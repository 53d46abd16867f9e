#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

struct Fine {
    double amount = 0.0;
    double outstanding = 0.0; // the part still unpaid
    std::optional<QDateTime> date{};
    std::optional<QString> reason{};

    static Fine fromJson(const Json& object);

    // Nothing left to pay: less than half a cent outstanding, so a residue of subtractions
    // (1e-16) counts as paid, and so does an overpayment.
    bool isCleared() const;

    bool operator==(const Fine&) const = default;
};

} // namespace vorimo
