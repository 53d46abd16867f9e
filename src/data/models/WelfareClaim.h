/*
 * Holds one welfare claim as a plain value, from what was asked for to what was decided.
 */
#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

struct WelfareClaim {
    qint64 id = 0;
    std::optional<QString> code{};
    QString memberName{};
    std::optional<QString> type{}; // the claim type's name
    std::optional<QString> description{};
    double amountRequested = 0.0;
    // Not optional, so 0 alone does not tell a claim without a decision from one granted nothing;
    // isSubmitted tells whether a decision is still awaited.
    double amountApproved = 0.0;
    std::optional<QString> statusName{}; // status.name
    std::optional<QDateTime> submittedOn{};
    std::optional<QString> decisionNotes{};
    bool isSubmitted = false; // status.isSubmitted: still awaits a decision

    static WelfareClaim fromJson(const Json& object);

    bool operator==(const WelfareClaim&) const = default;
};

} // namespace vorimo
