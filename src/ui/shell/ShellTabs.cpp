/*
 * Decides which tabs a user sees and derives the selection and the tour from that list. Each tab
 * carries a fixed branch number, while its position depends on which tabs are present; lookups
 * therefore go from branch to position through the list, and the tour takes its texts by branch
 * but its cells by position.
 */
#include "ui/shell/ShellTabs.h"

#include <algorithm>

namespace vorimo {
namespace {

NavTab tab(int branch, const char* icon, const QString& label) {
    NavTab t;
    t.branch = branch;
    t.icon = Icon::outlined(icon);
    t.label = label;
    t.selectedIcon = Icon::named(icon, IconStyle::Round);
    return t;
}

// Chosen by branch, so the texts stay right when Members is absent. Branch 1 has no member's
// version because shellTabs gives that tab to officers only.
QString tourBody(int branch, bool officer) {
    switch (branch) {
    case 0:
        return officer ? QStringLiteral(
                             "The chama at a glance: savings, loans, fines and what is due this month.")
                       : QStringLiteral("Your savings, loans and what you owe, with the chama\u2019s news.");
    case 1:
        return QStringLiteral("Every member with their savings, loans and contacts. Add members and invite "
                              "them to the app here.");
    case 2:
        return officer
                   ? QStringLiteral("Contributions, loans, fines, payouts and M-Pesa: record and review the "
                                    "chama\u2019s money.")
                   : QStringLiteral("Your contributions, loans and payments. Pay with M-Pesa from here.");
    case 3:
        return QStringLiteral("Meetings, welfare, documents, investments and the group\u2019s rules.");
    default:
        return QStringLiteral(
            "Your account, password, fingerprint unlock and settings. You can replay this tour from here.");
    }
}

} // namespace

QList<NavTab> shellTabs(bool officer, const Permissions& permissions) {
    QList<NavTab> tabs;
    tabs << tab(0, "space_dashboard", officer ? QStringLiteral("Home") : QStringLiteral("My chama"));
    if (officer && permissions.canViewMembers())
        tabs << tab(1, "people_alt", QStringLiteral("Members"));
    tabs << tab(2, "account_balance_wallet", officer ? QStringLiteral("Money") : QStringLiteral("My money"));
    tabs << tab(3, "diversity_3", QStringLiteral("Group"));
    NavTab profile = tab(4, "person", QStringLiteral("Profile"));
    // Replaces only the unselected icon that tab() derived; the selected one remains the round
    // "person".
    profile.icon = Icon::named("person_outline", IconStyle::Round);
    tabs << profile;
    return tabs;
}

int selectedTabPosition(const QList<NavTab>& tabs, int branch) {
    // With branches 0, 2, 3 and 4, branch 3 is found at position 2, while branch 1 is not found
    // and gives 0.
    const auto it =
        std::find_if(tabs.begin(), tabs.end(), [branch](const NavTab& t) { return t.branch == branch; });
    const int position = it == tabs.end() ? 0 : static_cast<int>(it - tabs.begin());
    // For an empty list the upper bound would be -1, and std::clamp is undefined when it lies
    // below the lower one; max raises it to 0. The result is then 0 although no tab exists.
    return std::clamp(position, 0, std::max(0, static_cast<int>(tabs.size()) - 1));
}

QList<TourStep> shellTour(const QList<NavTab>& tabs, bool officer, QWidget* key) {
    QList<TourStep> steps;
    const int count = static_cast<int>(tabs.size());
    for (int i = 0; i < count; ++i) {
        const NavTab& t = tabs[i];
        TourStep step;
        step.title = t.label;
        step.body = tourBody(t.branch, officer);
        step.icon = t.selectedIcon;
        // All steps share one widget; slot and slotCount tell the cells apart, such as slot 2 of 4
        // for the third tab.
        step.key = key;
        step.slot = i;
        step.slotCount = count;
        steps << step;
    }
    return steps;
}

} // namespace vorimo
