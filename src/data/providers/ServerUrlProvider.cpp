/*
 * Picks serverUrl out of the app settings, so readers need not handle the rest.
 */
#include "data/providers/ServerUrlProvider.h"

#include "core/config/AppSettingsController.h"

namespace vorimo {

const Provider<QString> serverUrlProvider([](Ref& ref) {
    return ref.select(appSettingsProvider, [](const AppSettings& s) { return s.serverUrl; });
});

} // namespace vorimo
