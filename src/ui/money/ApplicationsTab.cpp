#include "ui/money/ApplicationsTab.h"

#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/money/ApplicationCard.h"
#include "ui/sheets/DecisionsUnderWay.h"
#include "ui/theme/Icon.h"
#include "ui/views/EmptyState.h"

#include <QApplication>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// An application card's height before the first one is measured.
constexpr int kApplicationCardHeight = 260;

} // namespace

ApplicationsTab::ApplicationsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_decisions = new DecisionsUnderWay(container, this);
    m_body = new AsyncView<QList<LoanApplication>>(
        container, applicationsProvider, [this](const QList<LoanApplication>& list) { return build(list); });
    // A landed decision ends with its reload, also when the list came back as it was shown.
    m_body->setOnLanded([this] { m_decisions->listGiven(); });
    layout->addWidget(m_body);
}

QList<ApplicationCard*> ApplicationsTab::cards() const {
    QList<ApplicationCard*> out;
    for (qint64 id : m_order)
        if (ApplicationCard* card = m_cards.value(id))
            out << card;
    return out;
}

ApplicationCard* ApplicationsTab::cardFor(qint64 applicationId) const {
    return m_cards.value(applicationId);
}

QWidget* ApplicationsTab::build(const QList<LoanApplication>& applications) {
    // Room below for the floating button.
    auto* list = new ScrollColumn(QMargins(16, 4, 16, 96));
    m_order.clear();
    if (applications.isEmpty()) {
        list->addWidget(new EmptyState(Icon::named("request_quote"), QStringLiteral("No loan applications"),
                                       QStringLiteral("Members apply from their app or the web portal.")));
        list->addStretch();
        m_decisions->listGiven();
        return list;
    }
    // A reload hands each application to the card it has; the card waits here, off screen, until
    // its row is built in the new list.
    QHash<qint64, QPointer<ApplicationCard>> kept;
    for (const LoanApplication& a : applications) {
        m_order << a.id;
        ApplicationCard* card = m_cards.value(a.id);
        if (!card || kept.contains(a.id))
            continue;
        card->setApplication(a);
        // The view gives a focus inside it back once the new list stands: parked now, or leaving
        // the old list would hand it on to the window's next control.
        if (QWidget* focus = QApplication::focusWidget(); card->isAncestorOf(focus))
            focus->clearFocus();
        card->setParent(this);
        kept.insert(a.id, card);
    }
    m_cards = kept;
    // The records as they are now, in their cards: an action that landed shows in them.
    m_decisions->listGiven();
    const auto cardOf = [this, applications](int i) -> QWidget* {
        const LoanApplication& a = applications[i];
        if (ApplicationCard* card = m_cards.value(a.id))
            return card;
        auto* card = new ApplicationCard(m_container, a, m_decisions);
        m_cards.insert(a.id, card);
        return rowEntrance(card, i);
    };
    auto* cards = new LazyColumn(static_cast<int>(applications.size()), cardOf, kApplicationCardHeight, 12);
    cards->setRowKeys(
        [applications](int i) { return QStringLiteral("application:%1").arg(applications[i].id); });
    // Tab passes the decided cards without building them: a waiting decision thousands of cards
    // down is a Tab away.
    const QPointer<DecisionsUnderWay> decisions = m_decisions;
    ProviderContainer* container = &m_container;
    cards->setRowMayTakeTab([applications, decisions, container](int i) {
        const LoanApplication& a = applications[i];
        const bool underWay = !decisions || decisions->holdsBack(a.id);
        return ApplicationCard::offersAction(a, container->read(permissionsProvider), underWay);
    });
    // A card's figures are read by the arrows, from card to card, the decided ones too.
    cards->setRowReading([](QWidget* row) -> QWidget* {
        auto* card = qobject_cast<ApplicationCard*>(row);
        return card ? card->factsStop() : nullptr;
    });
    list->addWidget(cards);
    list->addStretch();
    return list;
}

} // namespace vorimo
