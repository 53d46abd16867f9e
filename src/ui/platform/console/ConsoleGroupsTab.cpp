/*
 * Shows the groups of consoleGroupsProvider as a scrolling column of cards. The constructor fills
 * the tab with an AsyncView, giving it the spinner to show and build() to turn a loaded list into
 * a widget. The tab keeps no pointers to the cards, so cards() finds them in the widget tree.
 */
#include "ui/platform/console/ConsoleGroupsTab.h"

#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/kit/Spinner.h"
#include "ui/platform/console/ConsoleGroupCard.h"
#include "ui/platform/console/ConsoleProviders.h"
#include "ui/views/EmptyState.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vorimo {
namespace {

QWidget* centredSpinner() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new Spinner(28, 3, box), 0, Qt::AlignCenter);
    return box;
}

} // namespace

ConsoleGroupsTab::ConsoleGroupsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    setObjectName(QStringLiteral("consoleGroups"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new AsyncView<QList<Json>>(
        container, consoleGroupsProvider, [this](const QList<Json>& groups) { return build(groups); },
        centredSpinner(), this);
    layout->addWidget(m_body);
}

// Searches all levels below the view, so cards nested in the scroll area are found; the list is
// empty when none are built.
QList<ConsoleGroupCard*> ConsoleGroupsTab::cards() const {
    return m_body->findChildren<ConsoleGroupCard*>();
}

QWidget* ConsoleGroupsTab::build(const QList<Json>& groups) {
    if (groups.isEmpty())
        return new EmptyState(Icon::named("groups"), QStringLiteral("No groups yet"),
                              QStringLiteral("Groups appear here when they register."));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the horizontal bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);
    for (int i = 0; i < groups.size(); ++i)
        column->addWidget(entrance(new ConsoleGroupCard(m_container, groups[i], content), i));
    // Takes the spare height, so a few cards stay together at the top.
    column->addStretch(1);
    // Called once the content has its layout, as QScrollArea requires; the area then owns the
    // content.
    scroll->setWidget(content);
    return scroll;
}

} // namespace vorimo
