#pragma once

#include "data/models/InterestRate.h"
#include "data/util/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorimo {

// The group's rules. Rates are fractions; amounts are in the group's currency.
struct Rules {
    std::optional<QString> description{};
    double absentFine = 0.0;
    double lateArrivalFine = 0.0;
    double lateFee = 0.0;
    qint64 loanDurationMonths = 1;
    qint64 reminderDaysBeforeDue = 3;
    QList<InterestRate> interestRates{};
    double monthlyContribution = 0.0;
    double reducingBalanceRate = 0.07;
    double initialPenaltyRate = 0.1;
    double minimumRepaymentRate = 0.2;
    qint64 contributionDueDay = 25;
    double welfareClaimLimit = 0.0; // 0 means no limit
    double loanToSavingsMultiplier = 0.0;
    double serviceFee = 0.0;

    static Rules fromJson(const Json& object);
    // The description and the eleven editable keys, in the order the server expects. Rates are
    // left out: they change only through the interest-rate operation.
    Json toJson() const;

    QList<InterestRate> activeRates() const;

    bool operator==(const Rules&) const = default;
};

} // namespace vorimo
