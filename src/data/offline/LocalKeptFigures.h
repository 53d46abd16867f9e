#pragma once

#include "data/models/Loan.h"
#include "data/offline/LocalDashboardFigures.h"

#include <QHash>
#include <QList>

#include <mutex>

namespace vorimo {

class LocalSnapshot;

// What the rows of one load answer whatever the time, each made on first use and then kept with
// those rows: every asOf copy of the snapshot shares them, and a changed store gives a new
// snapshot that starts with none, so they are never older than the rows. Only the figures that no
// clock moves are here; an operation puts in the rest as of its own time. Safe to use from
// several threads at once.
class LocalKeptFigures final {
public:
    // rows: the snapshot that owns this object; it outlives every use through its copies.
    explicit LocalKeptFigures(const LocalSnapshot& rows)
        : m_rows(rows) {}
    LocalKeptFigures(const LocalKeptFigures&) = delete;
    LocalKeptFigures& operator=(const LocalKeptFigures&) = delete;

    // LocalFigures::timelessLoan of every loan row, in store order (the snapshot's loan list).
    const QList<Loan>& loans() const;
    // LocalMerryGoRound::rounds.
    const QHash<qint64, qint64>& rounds() const;
    // LocalDashboardFigures::rows over loans().
    const LocalDashboardRows& dashboard() const;

private:
    const LocalSnapshot& m_rows;
    mutable std::once_flag m_loansMade, m_roundsMade, m_dashboardMade;
    mutable QList<Loan> m_loans;
    mutable QHash<qint64, qint64> m_rounds;
    mutable LocalDashboardRows m_dashboard;
};

} // namespace vorimo
