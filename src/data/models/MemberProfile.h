#pragma once

#include "data/models/Contribution.h"
#include "data/models/Fine.h"
#include "data/models/Loan.h"
#include "data/models/LoanApplication.h"
#include "data/models/Member.h"
#include "data/models/Payout.h"
#include "data/models/Repayment.h"
#include "data/models/WelfareClaim.h"
#include "data/util/Json.h"

#include <QList>

namespace vorimo {

// A member with the member's records, in the order the source gives them.
struct MemberProfile {
    Member member{};
    QList<Contribution> contributions{};
    QList<Loan> loans{};
    QList<Repayment> repayments{};
    QList<Fine> fines{};
    QList<Payout> payouts{};
    QList<WelfareClaim> welfare{};
    QList<LoanApplication> applications{};

    static MemberProfile fromJson(const Json& object);

    bool operator==(const MemberProfile&) const = default;
};

} // namespace vorimo
