/*
 * Narrows the app settings to their server URL through a select on the settings provider.
 */
#include "session/providers/ServerUrlProvider.h"

#include "session/settings/AppSettingsController.h"

namespace vorimo {

const Provider<QString> serverUrlProvider([](Ref& ref) {
    return ref.select(appSettingsProvider, [](const AppSettings& s) { return s.serverUrl; });
});

} // namespace vorimo
