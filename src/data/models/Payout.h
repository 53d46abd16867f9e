/*
 * Holds one payout of the merry-go-round as a plain value that compares field by field.
 */
#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

// One merry-go-round payout, paid or scheduled.
struct Payout {
    qint64 id = 0;
    // Optional, so that a payout without a round is not taken for round 0.
    std::optional<qint64> round{};
    std::optional<qint64> memberId{};
    std::optional<QString> code{};
    QString memberName{};
    double amount = 0.0;
    double serviceFee = 0.0;
    // Read from its own key, apart from isScheduled, so neither of the two can be worked out from
    // the other.
    std::optional<QDateTime> paidOn{};
    std::optional<QString> month{};
    std::optional<QString> notes{};
    bool isScheduled = false; // "isScheduled", or else status.isScheduled

    static Payout fromJson(const Json& object);

    bool operator==(const Payout&) const = default;
};

} // namespace vorimo
