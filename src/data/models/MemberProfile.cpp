/*
 * Assembles a profile from one JSON object: the member from the "member" object, and seven lists
 * from the keys beside it, each with its element type's fromJson. MySummary::fromJson runs the
 * same code on the summary's own top-level object.
 */
#include "data/models/MemberProfile.h"

#include "data/util/JsonRead.h"

namespace vorimo {

MemberProfile MemberProfile::fromJson(const Json& object) {
    const JsonRead r(object);
    return MemberProfile{
        .member = Member::fromJson(r.obj("member")),
        .contributions = r.list("contributions", Contribution::fromJson),
        .loans = r.list("loans", Loan::fromJson),
        .repayments = r.list("repayments", Repayment::fromJson),
        .fines = r.list("fines", Fine::fromJson),
        .payouts = r.list("payouts", Payout::fromJson),
        .welfare = r.list("welfare", WelfareClaim::fromJson),
        .applications = r.list("applications", LoanApplication::fromJson),
    };
}

} // namespace vorimo
