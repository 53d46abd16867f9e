#pragma once

#include "data/models/Permissions.h"
#include "ui/theme/Icon.h"
#include "ui/tour/TourStep.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace vorimo {

// One destination of the navigation bar or rail.
struct ShellTab {
    int branch = 0; // 0-4, the router's branch
    Icon icon;
    QString label;
    Icon selectedIcon;
};

// The tabs the user may see, in order: Home/"My chama", Members (an officer with
// "canViewMembers" only), Money/"My money", Group, Profile.
QList<ShellTab> shellTabs(bool officer, const Permissions& permissions);

// The position of the first tab of `branch`, 0 when none shows it, never past the last tab.
int selectedTabPosition(const QList<ShellTab>& tabs, int branch);

// One tour step per tab, in tab order, with the role's texts; each spotlights its cell of `key`
// (the bottom bar; none in the rail layout).
QList<TourStep> shellTour(const QList<ShellTab>& tabs, bool officer, QWidget* key);

// The width from which the rail replaces the bottom bar.
inline constexpr int kRailMinWidth = 840;

} // namespace vorimo
