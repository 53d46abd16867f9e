#pragma once

#include "data/models/WelfareClaim.h"
#include "session/state/ProviderContainer.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vorimo {

class AsyncViewBase;
class ClaimCard;
class DecisionsUnderWay;

// Welfare claims as cards. The officer view lists every claim of the group (welfareProvider)
// and decides the submitted ones; the member view lists the user's own claims from the summary
// (mySummaryProvider). A claim keeps its card across reloads, so a decision being saved keeps
// its busy card while the list reloads around it. The decisions are the tab's: one whose card
// the list lets go still ends with its toast, and the card built again shows it under way.
class WelfareTab final : public QWidget {
    Q_OBJECT

public:
    WelfareTab(ProviderContainer& container, bool officerView, QWidget* parent = nullptr);

    bool isOfficerView() const { return m_officerView; }
    AsyncViewBase* view() const { return m_view; }
    DecisionsUnderWay* decisions() const { return m_decisions; }
    // The card of a claim on screen now; null when none.
    ClaimCard* cardOf(qint64 claimId) const;

private:
    QWidget* build(const QList<WelfareClaim>& claims);

    ProviderContainer& m_container;
    bool m_officerView;
    AsyncViewBase* m_view = nullptr;
    DecisionsUnderWay* m_decisions = nullptr;
    QHash<qint64, QPointer<ClaimCard>> m_cards;
};

} // namespace vorimo
