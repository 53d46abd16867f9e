#pragma once

#include "data/models/Member.h"
#include "data/models/Rules.h"

#include <QString>

#include <optional>

namespace vorimo {

// The texts of one member's record: the header's sub-line, the "Can borrow" action's label and
// the loan limit it explains. The limit's sentence states the group's own multiplier.
class MemberFigures final {
public:
    MemberFigures() = delete;

    // The phone when it is not blank after trimming.
    static std::optional<QString> phoneOf(const Member& member);
    // The header's sub-line: number, grouped phone, "has app login", the roles held; " · " apart.
    static QString subLine(const Member& member);
    // "Can borrow\n" and the limit compact, or "No limit" when the group sets none.
    static QString canBorrowLabel(const Member& member, const QString& currency);
    // "Loan limit: twice Jane's savings, less what they owe.", stating the group's multiplier, or
    // "a multiple of" without one (no rules, or none set); for a member without a limit figure
    // (the group sets none), that there is no limit.
    static QString loanLimitMessage(const Member& member, const std::optional<Rules>& rules);
};

} // namespace vorimo
