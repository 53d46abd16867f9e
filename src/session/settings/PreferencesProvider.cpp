/*
 * Defines the store provider with a builder that only throws, so an override must supply the
 * store.
 */
#include "session/settings/PreferencesProvider.h"

namespace vorimo {

const Provider<std::shared_ptr<PreferenceStore>>
    preferencesProvider([](Ref&) -> std::shared_ptr<PreferenceStore> {
        throw UnimplementedError(
            "preferencesProvider must be overridden at start-up with the opened preference store");
    });

} // namespace vorimo
