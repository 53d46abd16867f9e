/*
 * Converts the group's rules from and to JSON and picks out the active interest rates. The two
 * directions do not mirror each other: fromJson also reads interestRates, reducingBalanceRate and
 * initialPenaltyRate, which toJson leaves out, so its output alone cannot restore a Rules in full.
 */
#include "data/models/Rules.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Rules Rules::fromJson(const Json& object) {
    const JsonRead r(object);
    // The second arguments repeat the initial values in the header, such as 1 month, 3 days and
    // 0.07, so a default that changes has to change in both places.
    return Rules{
        .description = r.strOrNull("description"),
        .absentFine = r.number("absentFine"),
        .lateArrivalFine = r.number("lateArrivalFine"),
        .lateFee = r.number("lateFee"),
        .loanDurationMonths = r.integer("loanDurationMonths", 1),
        .reminderDaysBeforeDue = r.integer("reminderDaysBeforeDue", 3),
        .interestRates = r.list("interestRates", InterestRate::fromJson),
        .monthlyContribution = r.number("monthlyContribution"),
        .reducingBalanceRate = r.number("reducingBalanceRate", 0.07),
        .initialPenaltyRate = r.number("initialPenaltyRate", 0.1),
        .minimumRepaymentRate = r.number("minimumRepaymentRate", 0.2),
        .contributionDueDay = r.integer("contributionDueDay", 25),
        .welfareClaimLimit = r.number("welfareClaimLimit"),
        .loanToSavingsMultiplier = r.number("loanToSavingsMultiplier"),
        .serviceFee = r.number("serviceFee"),
    };
}

Json Rules::toJson() const {
    // Whole numbers stay integers and amounts stay doubles, so 2500 is written 2500.0.
    Json out = Json::object();
    // An absent description is written as an explicit null, so the key is there either way.
    out["description"] = description ? Json(description->toStdString()) : Json(nullptr);
    out["monthlyContribution"] = monthlyContribution;
    out["contributionDueDay"] = contributionDueDay;
    out["minimumRepaymentRate"] = minimumRepaymentRate;
    out["loanToSavingsMultiplier"] = loanToSavingsMultiplier;
    out["loanDurationMonths"] = loanDurationMonths;
    out["serviceFee"] = serviceFee;
    out["lateFee"] = lateFee;
    out["absentFine"] = absentFine;
    out["lateArrivalFine"] = lateArrivalFine;
    out["welfareClaimLimit"] = welfareClaimLimit;
    out["reminderDaysBeforeDue"] = reminderDaysBeforeDue;
    return out;
}

// Returns copies in the order of interestRates and leaves that list as it is; when no rate is
// active the result is empty.
QList<InterestRate> Rules::activeRates() const {
    QList<InterestRate> out;
    for (const InterestRate& rate : interestRates)
        if (rate.isActive)
            out.push_back(rate);
    return out;
}

} // namespace vorimo
