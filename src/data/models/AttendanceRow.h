#pragma once

#include "data/util/Json.h"

#include <QString>

#include <optional>

namespace vorimo {

// One member in a meeting's register.
struct AttendanceRow {
    qint64 memberId = 0;
    QString memberName{};
    std::optional<QString> memberNumber{};
    std::optional<QString> status{}; // the attendance word; none while not marked
    std::optional<double> fine{};
    std::optional<QString> notes{};

    static AttendanceRow fromJson(const Json& object);
    // The same row with another status; none unmarks it.
    AttendanceRow copyWith(std::optional<QString> newStatus) const;

    bool operator==(const AttendanceRow&) const = default;
};

} // namespace vorimo
