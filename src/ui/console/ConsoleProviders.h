#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"

#include <QList>

namespace vorimo {

// The platform console's data, each loaded through the signed-in account interface while a tab
// shows it and dropped once the tab goes (auto-dispose). Without an account interface each
// fails, and its tab shows the error view.
extern const FutureProvider<Json> consoleStatsProvider;
extern const FutureProvider<QList<Json>> consoleGroupsProvider;
extern const FutureProvider<Json> consoleSettingsProvider;

} // namespace vorimo
