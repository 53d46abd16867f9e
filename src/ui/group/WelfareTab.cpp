#include "ui/group/WelfareTab.h"

#include "data/models/MySummary.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/group/ClaimCard.h"
#include "ui/group/TabListView.h"
#include "ui/layout/LazyColumn.h"
#include "ui/sheets/DecisionsUnderWay.h"
#include "ui/views/EmptyState.h"

#include <QApplication>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A claim card's height before the first one is measured.
constexpr int kClaimCardHeight = 180;

} // namespace

WelfareTab::WelfareTab(ProviderContainer& container, bool officerView, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_officerView(officerView) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_decisions = new DecisionsUnderWay(container, this);
    // A landed decision ends with its reload, also when the list came back as it was shown.
    const auto landed = [this] { m_decisions->listGiven(); };
    if (officerView) {
        auto* claims = new AsyncView<QList<WelfareClaim>>(
            container, welfareProvider, [this](const QList<WelfareClaim>& list) { return build(list); });
        claims->setOnLanded(landed);
        m_view = claims;
    } else {
        auto* mine = new AsyncView<MySummary>(container, mySummaryProvider, [this](const MySummary& summary) {
            return build(summary.profile.welfare);
        });
        mine->setOnLanded(landed);
        m_view = mine;
    }
    layout->addWidget(m_view);
}

ClaimCard* WelfareTab::cardOf(qint64 claimId) const {
    return m_cards.value(claimId).data();
}

QWidget* WelfareTab::build(const QList<WelfareClaim>& claims) {
    auto* list = new TabListView();
    if (claims.isEmpty()) {
        m_cards.clear();
        m_decisions->listGiven();
        if (m_officerView)
            list->add(new EmptyState(Icon::named("volunteer_activism"), QStringLiteral("No welfare claims"),
                                     QStringLiteral("Members claim from their app when something happens.")));
        else
            list->add(new EmptyState(
                Icon::named("volunteer_activism"), QStringLiteral("The group has your back"),
                QStringLiteral("Claim welfare support for bereavement, illness, a wedding or a new baby.")));
        list->finish();
        return list;
    }
    // A reload hands each claim to the card it has; the card waits here, off screen, until its
    // row is built in the new list. Cards of claims gone from the list stay with the old list,
    // which goes.
    QHash<qint64, QPointer<ClaimCard>> kept;
    for (const WelfareClaim& claim : claims) {
        ClaimCard* card = m_cards.value(claim.id).data();
        if (!card || kept.contains(claim.id))
            continue;
        card->setClaim(claim);
        // The view gives a focus inside it back once the new list stands: parked now, or leaving
        // the old list would hand it on to the window's next control.
        if (QWidget* focus = QApplication::focusWidget(); card->isAncestorOf(focus))
            focus->clearFocus();
        card->setParent(this);
        kept.insert(claim.id, card);
    }
    m_cards = kept;
    // The records as they are now, in their cards: an action that landed shows in them.
    m_decisions->listGiven();
    const auto cardFor = [this, claims](int i) -> QWidget* {
        const WelfareClaim& claim = claims[i];
        if (ClaimCard* card = m_cards.value(claim.id).data())
            return card;
        auto* card = new ClaimCard(m_container, claim, m_officerView, m_decisions);
        m_cards.insert(claim.id, card);
        return rowEntrance(card, i);
    };
    auto* cards = new LazyColumn(static_cast<int>(claims.size()), cardFor, kClaimCardHeight, 10);
    cards->setRowKeys([claims](int i) { return QStringLiteral("claim:%1").arg(claims[i].id); });
    // Tab passes the decided claims without building them, to the next waiting decision; their
    // figures are read by the arrows, from card to card.
    const QPointer<DecisionsUnderWay> decisions = m_decisions;
    ProviderContainer* container = &m_container;
    const bool officerView = m_officerView;
    cards->setRowMayTakeTab([claims, decisions, container, officerView](int i) {
        const WelfareClaim& claim = claims[i];
        const bool underWay = !decisions || decisions->holdsBack(claim.id);
        return ClaimCard::offersAction(claim, officerView, container->read(permissionsProvider), underWay);
    });
    cards->setRowReading([](QWidget* row) -> QWidget* {
        auto* card = qobject_cast<ClaimCard*>(row);
        return card ? card->factsStop() : nullptr;
    });
    list->add(cards);
    list->finish();
    return list;
}

} // namespace vorimo
