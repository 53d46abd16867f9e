#pragma once

#include "data/util/Json.h"

#include <QString>

#include <optional>

namespace vorimo {

// One interest rate of the group. Rates are monthly fractions: 0.07 is 7 %.
struct InterestRate {
    qint64 id = 0;
    double rate = 0.0;
    bool isReducing = false; // reducing balance; otherwise an initial / penalty rate
    bool isActive = true;
    std::optional<QString> customName{}; // JSON key "name"

    static InterestRate fromJson(const Json& object);
    // "id", "rate", "isReducing", "isActive"; the custom name is not written.
    Json toJson() const;

    // The custom name, else describe(rate, isReducing).
    QString name() const;
    // "7% Reducing Balance", "12.5% Initial / Penalty": the percentage to two decimals.
    static QString describe(double rate, bool isReducing);
    // The percentage of a rate as describe writes it: "20%", "12.5%", "7.25%".
    static QString percent(double rate);

    bool operator==(const InterestRate&) const = default;
};

} // namespace vorimo
