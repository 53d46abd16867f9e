/*
 * Keeps one page per branch in a stack and switches between them by route. showLocation records
 * the location and tab, builds the page on first use or passes a changed tab to it, then brings it
 * to the front.
 */
#include "ui/routing/NavigationShell.h"

#include "ui/routing/RouteTabTarget.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorimo {

NavigationShell::NavigationShell(BranchBuilder builder, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    for (int b = 0; b < kBranchCount; ++b)
        m_branches[static_cast<size_t>(b)].location = branchPath(b);
}

QString NavigationShell::location(int branch) const {
    if (branch < 0 || branch >= kBranchCount)
        return {};
    return m_branches[static_cast<size_t>(branch)].location;
}

QWidget* NavigationShell::branchPage(int branch) const {
    if (branch < 0 || branch >= kBranchCount)
        return nullptr;
    return m_branches[static_cast<size_t>(branch)].page;
}

void NavigationShell::showLocation(const RouteMatch& match) {
    // A route outside the branches leaves the shell as it was.
    const int b = match.branch();
    if (b < 0)
        return;
    Branch& branch = m_branches[static_cast<size_t>(b)];
    // Taken before the record is overwritten, to tell whether the tab changed.
    const std::optional<QString> previousTab = branch.tab;
    branch.location = match.location;
    branch.tab = match.tab;
    // A new page gets its tab through the match handed to the builder, so setRouteTab is for
    // existing pages.
    if (!branch.page) {
        branch.page = m_builder(match);
        m_stack->addWidget(branch.page);
    } else if (previousTab != match.tab) {
        if (auto* target = dynamic_cast<RouteTabTarget*>(branch.page.data()))
            target->setRouteTab(match.tab);
    }
    m_stack->setCurrentWidget(branch.page);
    if (m_current != b) {
        // Set before the signal, so a slot reading currentBranch() gets the new one.
        m_current = b;
        emit branchChanged(b);
    }
}

} // namespace vorimo
