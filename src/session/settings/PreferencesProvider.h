#pragma once

#include "session/settings/PreferenceStore.h"
#include "session/state/ProviderContainer.h"

#include <memory>
#include <stdexcept>

namespace vorimo {

// A feature that exists only once something supplies it.
class UnimplementedError final : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The opened preference store. Start-up opens it before the container exists and overrides
// this provider with it; without that override reading it throws UnimplementedError.
extern const Provider<std::shared_ptr<PreferenceStore>> preferencesProvider;

} // namespace vorimo
