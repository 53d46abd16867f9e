#pragma once

#include "data/models/LoanApplication.h"
#include "data/models/Permissions.h"
#include "session/state/ProviderContainer.h"
#include "ui/layout/ContentSlot.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vorimo {

class AppCard;
class Button;
class DecisionsUnderWay;
class ViewRef;

// One loan application on a card: who asked for how much over how long, what for, the member's
// savings, debt and limit, and the decision notes. A submitted application offers "Reject" and
// "Approve" to an officer with "canApproveLoans", an approved one "Disburse loan" to one with
// "canDisburseLoans". While a decision or disbursement runs the buttons give way to a progress
// bar. The card takes a reloaded record of the same application in place. The action itself runs
// with the list's `decisions` (the card's own without one), so it ends with its toast even when
// the lazily built list lets the card go meanwhile; a card built again shows it under way, and
// one whose action has landed offers nothing until the list is given anew.
class ApplicationCard final : public QWidget {
    Q_OBJECT

public:
    ApplicationCard(ProviderContainer& container, const LoanApplication& application,
                    DecisionsUnderWay* decisions = nullptr, QWidget* parent = nullptr);

    // "LA1 · Today · 3 months": the code, the day applied (when known) and the period.
    static QString metaLine(const LoanApplication& application, const QString& day);
    // Whether a card offers something to press: an action under way (its bar), the decision on
    // an application submitted, the disbursement of one approved, as the officer may.
    static bool offersAction(const LoanApplication& application, const Permissions& permissions,
                             bool underWay);

    // What a decision button says it decides: "KES 50,000 over 6 months · School fees" (the
    // amount as `amount` gives it, in the group's currency).
    static QString decisionDescription(const LoanApplication& application, const QString& amount);

    const LoanApplication& application() const { return m_application; }
    void setApplication(const LoanApplication& application);
    bool isBusy() const;
    // The card's figures, read as one: a stop of the Tab order before its buttons, and on a
    // card without any reached by the list's arrows alone.
    QWidget* factsStop() const { return m_facts; }
    AppCard* card() const { return m_card; }
    // Null when not offered.
    Button* approveButton() const { return m_approve; }
    Button* rejectButton() const { return m_reject; }
    Button* disburseButton() const { return m_disburse; }

    // The actions of the buttons; ignored while one runs.
    void startDecision(bool approve);
    void startDisbursement();

private:
    void rebuild();
    QWidget* actionArea();
    QCoro::Task<void> decide(bool approve);
    QCoro::Task<void> disburse();

    ViewRef* m_ref = nullptr;
    LoanApplication m_application;
    QVBoxLayout* m_layout = nullptr;
    ContentSlot m_cardSlot;
    AppCard* m_card = nullptr;
    QWidget* m_facts = nullptr;
    Button* m_approve = nullptr;
    Button* m_reject = nullptr;
    Button* m_disburse = nullptr;
    QPointer<DecisionsUnderWay> m_decisions;
    // From the button's press until the question is answered: a second press asks nothing.
    bool m_asking = false;
};

} // namespace vorimo
