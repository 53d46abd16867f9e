/*
 * Fills each kept figure on first request through its own once_flag and hands out a reference to
 * the stored result. A build that throws leaves its flag unset, so the next caller tries again.
 */
#include "data/offline/LocalKeptFigures.h"

#include "data/offline/LocalFigures.h"
#include "data/offline/LocalMerryGoRound.h"
#include "data/offline/LocalSnapshot.h"

namespace vorimo {

const QList<Loan>& LocalKeptFigures::loans() const {
    std::call_once(m_loansMade, [this] {
        QList<Loan> made; // nothing half-made is kept should a record throw
        made.reserve(m_rows.loans.size());
        for (const LoanRow& l : m_rows.loans)
            made << LocalFigures::timelessLoan(m_rows, l);
        m_loans = std::move(made);
    });
    return m_loans;
}

const QHash<qint64, qint64>& LocalKeptFigures::rounds() const {
    std::call_once(m_roundsMade, [this] { m_rounds = LocalMerryGoRound::rounds(m_rows); });
    return m_rounds;
}

const LocalDashboardRows& LocalKeptFigures::dashboard() const {
    // loans() runs here under a different flag, so the nested call cannot deadlock.
    std::call_once(m_dashboardMade, [this] { m_dashboard = LocalDashboardFigures::rows(m_rows, loans()); });
    return m_dashboard;
}

} // namespace vorimo
