/*
 * Shows the groups of consoleGroupsProvider as a scrolling list of cards. The constructor hands
 * build to ConsoleTab::fill, so a loaded list is turned into a whole new page, and a refresh just
 * invalidates the provider.
 */
#include "ui/console/ConsoleGroupsTab.h"

#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/console/ConsoleGroupCard.h"
#include "ui/console/ConsoleProviders.h"
#include "ui/console/ConsoleTab.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/views/EmptyState.h"

#include <QVBoxLayout>

namespace vorimo {
namespace {} // namespace

ConsoleGroupsTab::ConsoleGroupsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    setObjectName(QStringLiteral("consoleGroups"));
    m_body = ConsoleTab::fill<QList<Json>>(this, container, consoleGroupsProvider,
                                           [this](const QList<Json>& groups) { return build(groups); });
    ConsoleTab::invalidateOnRefresh(m_body, container, consoleGroupsProvider);
}

// Searches the widget tree at the moment of the call, so cards wrapped by entrance are found too,
// and the list is empty while no card is there.
QList<ConsoleGroupCard*> ConsoleGroupsTab::cards() const {
    return m_body->findChildren<ConsoleGroupCard*>();
}

QWidget* ConsoleGroupsTab::build(const QList<Json>& groups) {
    if (groups.isEmpty())
        return new EmptyState(Icon::named("groups"), QStringLiteral("No groups yet"),
                              QStringLiteral("Groups appear here when they register."));
    ScrollColumn* scroll = ConsoleTab::column(8);
    QWidget* content = scroll->widget();
    QVBoxLayout* column = scroll->column();
    // The index also goes to entrance, which gets 0 for the first card.
    for (int i = 0; i < groups.size(); ++i)
        column->addWidget(entrance(new ConsoleGroupCard(m_container, groups[i], content), i));
    column->addStretch(1);
    return scroll;
}

} // namespace vorimo
