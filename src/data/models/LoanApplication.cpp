#include "data/models/LoanApplication.h"

#include "data/util/JsonRead.h"

namespace vorimo {
namespace {

// A server that sends the status as plain text (or a number) names it directly; an object or a
// list is no status word, and its printed form must never reach the user.
std::optional<QString> plainStatus(const JsonRead& r) {
    const Json* status = r.value("status");
    if (!status || !(status->is_string() || status->is_number()))
        return std::nullopt;
    QString text = JsonRead::textForm(*status);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

LoanApplication LoanApplication::fromJson(const Json& object) {
    const JsonRead r(object);
    const Json status = r.obj("status");
    const JsonRead s(status);
    std::optional<QString> statusName = s.strOrNull("name");
    if (!statusName)
        statusName = plainStatus(r);
    return LoanApplication{
        .id = r.integer("id"),
        .code = r.str("code"),
        .memberName = r.str("memberName"),
        .amount = r.number("amount"),
        .months = r.integer("months", 1),
        .purpose = r.str("purpose"),
        .appliedOn = r.dateOrNull("appliedOn"),
        .statusName = statusName,
        .decisionNotes = r.strOrNull("decisionNotes"),
        .memberSavings = r.number("memberSavings"),
        .memberLoanBalance = r.number("memberLoanBalance"),
        .loanLimit = r.numberOrNull("loanLimit"),
        .withinLimit = r.flag("withinLimit", true),
        .isSubmitted = s.flag("isSubmitted"),
        .isApproved = s.flag("isApproved"),
    };
}

} // namespace vorimo
