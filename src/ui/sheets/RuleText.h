#pragma once

#include "data/models/Rules.h"

#include <QString>

#include <optional>

namespace vorimo {

// The group's rules as the sheets' sentences state them. Until the rules are known the usual
// minimum of 20% stands in; no multiple of the savings is guessed.
class RuleText final {
public:
    RuleText() = delete;

    // "20%", "25%", "12.5%": the minimum repayment rate written as interest rates are.
    static QString minimumRepayment(const std::optional<Rules>& rules);
    // "twice", "once", "3 times", "1.5 times": the loan-to-savings multiplier; "a multiple of"
    // while the group gives none.
    static QString savingsMultiple(const std::optional<Rules>& rules);
};

} // namespace vorimo
