/*
 * Holds one repayment as a plain value; it has no row id, so two with the same fields compare
 * equal.
 */
#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

struct Repayment {
    double amount = 0.0;
    std::optional<QString> loanCode{};
    std::optional<QString> code{};
    std::optional<QDateTime> paidOn{};
    std::optional<QString> notes{};

    static Repayment fromJson(const Json& object);

    bool operator==(const Repayment&) const = default;
};

} // namespace vorimo
