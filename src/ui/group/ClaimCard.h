#pragma once

#include "data/models/Permissions.h"
#include "data/models/WelfareClaim.h"
#include "session/state/ProviderContainer.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vorimo {

class Button;
class DecisionsUnderWay;
class ViewRef;

// A welfare claim on a card. In the officer view: the member's name, the type, code and day,
// and for a submitted claim, when the user may approve welfare, "Reject" and "Approve", which
// ask for a note and save the decision; a thin bar replaces them while it is saved. In the
// member view: the claim's type as title and never any button. Both show the approved amount
// when above zero, else the amount requested, the status, the description and the decision notes.
// The decision itself runs with the list's `decisions` (the card's own without one): a card built
// again while it runs shows it under way, and one that has landed offers nothing until the list
// is given anew.
class ClaimCard final : public QWidget {
    Q_OBJECT

public:
    ClaimCard(ProviderContainer& container, const WelfareClaim& claim, bool officerView,
              DecisionsUnderWay* decisions = nullptr, QWidget* parent = nullptr);

    // The same claim as reloaded: the card shows it, keeping a decision in flight.
    void setClaim(const WelfareClaim& claim);
    const WelfareClaim& claim() const { return m_claim; }
    bool isBusy() const;
    // The card's figures, read as one: a stop of the Tab order before its buttons, and on a
    // card without any reached by the list's arrows alone.
    QWidget* factsStop() const { return m_facts; }
    bool offersDecision() const;
    // Whether a card offers something to press: a decision under way (its bar), or the decision
    // on a submitted claim in the officer view, as the officer may.
    static bool offersAction(const WelfareClaim& claim, bool officerView, const Permissions& permissions,
                             bool underWay);
    // The title of the note sheet: "Approve WC001", "Reject claim".
    static QString decisionTitle(bool approve, const WelfareClaim& claim);
    // The figure shown: the approved amount when above zero, else the amount requested.
    static double shownAmount(const WelfareClaim& claim);
    // What a decision button says it decides: the amount shown (`amount`, in the group's
    // currency), the kind and the reason given, joined by " · ".
    static QString decisionDescription(const WelfareClaim& claim, const QString& amount);
    // The line under the title.
    static QString subtitleOf(const WelfareClaim& claim, bool officerView, const class Clock& clock);

private:
    void rebuild();
    void decide(bool approve);

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    WelfareClaim m_claim;
    bool m_officerView;
    Permissions m_permissions;
    QPointer<DecisionsUnderWay> m_decisions;
    bool m_asking = false;
    QWidget* m_holder = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_facts = nullptr;
};

} // namespace vorimo
