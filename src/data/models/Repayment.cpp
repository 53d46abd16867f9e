/*
 * Reads one repayment from JSON, with the loan named by its code and everything but the amount
 * optional.
 */
#include "data/models/Repayment.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Repayment Repayment::fromJson(const Json& object) {
    const JsonRead r(object);
    return Repayment{
        .amount = r.number("amount"),
        .loanCode = r.strOrNull("loanCode"),
        .code = r.strOrNull("code"),
        .paidOn = r.dateOrNull("paidOn"),
        .notes = r.strOrNull("notes"),
    };
}

} // namespace vorimo
