#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

// A saving paid, or still pending for its month.
struct Contribution {
    QString memberName{};
    std::optional<QString> code{};
    double amount = 0.0;
    std::optional<QDateTime> paidOn{};
    std::optional<QString> month{}; // the month's name as the source gives it
    bool isPending = false;         // status.isPending

    static Contribution fromJson(const Json& object);

    bool operator==(const Contribution&) const = default;
};

} // namespace vorimo
