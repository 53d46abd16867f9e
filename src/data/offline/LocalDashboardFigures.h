#pragma once

#include "data/models/Dashboard.h"
#include "data/models/Loan.h"
#include "data/offline/LocalSnapshot.h"

#include <QList>

namespace vorimo {

// The officers' figures and monthly cash flow, derived from one snapshot as of its time.
namespace LocalDashboardFigures {

// The sixteen figures of the dashboard. loans holds the record of every loan row of the
// snapshot (open or closed) in store order.
Figures figures(const LocalSnapshot& snapshot, const QList<Loan>& loans);

// One row per month of the latest year that any payment or loan date falls in (at least 2000),
// up to the current month when that year is the current one. Contributions and merry-go-round
// payouts count by their month number alone, whatever their year; repayments, fines, loans and
// expenses by year and month. The running total starts from nothing in January.
QList<CashFlowRow> cashFlow(const LocalSnapshot& snapshot);

} // namespace LocalDashboardFigures
} // namespace vorimo
