#pragma once

#include "data/models/Loan.h"
#include "data/repository/ChamaRepository.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace vorimo {

class Router;
class TopBar;
class ViewRef;
template <class T> class AsyncView;

// "/loan/<id>": one loan with its figures, this month's minimum, its details and repayments.
// Officers see any loan, everyone else their own. On an open loan an officer with
// "canManageLoans" records a repayment or rolls the loan over; a member signed in on the group's
// server pays through M-Pesa. The title is the loan's code once one is loaded, else "Loan". The
// body is built from the screen's first show, once it is in its window.
class LoanDetailScreen final : public QWidget {
    Q_OBJECT

public:
    LoanDetailScreen(ProviderContainer& container, Router* router, qint64 id, QWidget* parent = nullptr);

    qint64 loanId() const { return m_id; }
    TopBar* topBar() const { return m_topBar; }
    AsyncView<LoanDetail>* body() const { return m_body; }

    // From the question's "Roll over" until the call has ended.
    bool isRolling() const { return m_rolling; }
    // Asks (with the group's rates), rolls the loan over and reports it; ignored while a
    // roll-over is asked or runs. The screen stays on the old loan.
    void startRollOver(const Loan& loan);
    void openRepayment(const Loan& loan);
    void openMpesa(const Loan& loan);

signals:
    void rollingChanged(bool rolling);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> rollOver(Loan loan);
    void setRolling(bool rolling);

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    qint64 m_id;
    ViewRef* m_ref = nullptr;
    TopBar* m_topBar = nullptr;
    AsyncView<LoanDetail>* m_body = nullptr;
    bool m_asking = false;
    bool m_rolling = false;
    bool m_opening = false;
    bool m_placed = false; // shown at least once
};

} // namespace vorimo
