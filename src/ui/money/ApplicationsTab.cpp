#include "ui/money/ApplicationsTab.h"

#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/money/ApplicationCard.h"
#include "ui/theme/Icon.h"
#include "ui/views/EmptyState.h"

#include <QVBoxLayout>

namespace vorimo {

ApplicationsTab::ApplicationsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new AsyncView<QList<LoanApplication>>(
        container, applicationsProvider, [this](const QList<LoanApplication>& list) { return build(list); });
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
        return list;
    }
    QHash<qint64, QPointer<ApplicationCard>> kept;
    for (int i = 0; i < applications.size(); ++i) {
        const LoanApplication& a = applications[i];
        if (i > 0)
            list->addSpacing(12);
        ApplicationCard* card = m_cards.value(a.id);
        if (card) {
            card->setApplication(a);
            list->addWidget(card);
        } else {
            card = new ApplicationCard(m_container, a);
            list->addWidget(entrance(card, i));
        }
        kept.insert(a.id, card);
        m_order << a.id;
    }
    m_cards = kept;
    list->addStretch();
    return list;
}

} // namespace vorimo
