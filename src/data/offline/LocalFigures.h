#pragma once

#include "data/models/Contribution.h"
#include "data/models/Loan.h"
#include "data/models/Member.h"
#include "data/models/Repayment.h"
#include "data/offline/LocalSnapshot.h"

#include <QString>

namespace vorimo {

// The figures the group's server derives from stored rows, computed afresh from one snapshot.
// Nothing here is ever stored. Each routine looks up what it needs through the snapshot's
// indexes, so listing every loan or member stays linear in the size of the group.
namespace LocalFigures {

// The loan with its figures: balance to the cent, minimum due to the whole unit from the current
// minimum repayment rate, open unless fully paid, rolled over or defaulted, and overdue from the
// first moment of its due day (as of the snapshot's time).
Loan loan(const LocalSnapshot& snapshot, const LoanRow& row);
// The same record with what depends on the time left out: never overdue, the status as stored.
// dueAsOf puts in the rest: loan(s, row) is dueAsOf(timelessLoan(s, row), s.now).
Loan timelessLoan(const LocalSnapshot& snapshot, const LoanRow& row);
Loan dueAsOf(Loan loan, const QDateTime& now);
Repayment repayment(const LocalSnapshot& snapshot, const RepaymentRow& row);
// The member with savings (paid contributions only), the balance of open loans, unpaid fines,
// merry-go-round turns received, net position and loan limit (none without a multiplier).
Member member(const LocalSnapshot& snapshot, const MemberRow& row);
Contribution contribution(const LocalSnapshot& snapshot, const ContributionRow& row);

// "January" to "December"; a month below 1 reads as January, above 12 as December.
QString monthName(qint64 month);

} // namespace LocalFigures
} // namespace vorimo
