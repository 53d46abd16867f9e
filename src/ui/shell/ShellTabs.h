#pragma once

#include "data/models/Permissions.h"
#include "ui/blocks/NavDestination.h"
#include "ui/tour/TourStep.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace vorimo {

// The tabs the user may see, in order: Home/"My chama", Members (an officer with
// "canViewMembers" only), Money/"My money", Group, Profile.
QList<NavTab> shellTabs(bool officer, const Permissions& permissions);

// The position of the first tab of `branch`, 0 when none shows it, never past the last tab.
int selectedTabPosition(const QList<NavTab>& tabs, int branch);

// One tour step per tab, in tab order, with the role's texts; each spotlights its cell of `key`
// (the bottom bar; none in the rail layout).
QList<TourStep> shellTour(const QList<NavTab>& tabs, bool officer, QWidget* key);

// The width from which the rail replaces the bottom bar.
inline constexpr int kRailMinWidth = 840;

} // namespace vorimo
