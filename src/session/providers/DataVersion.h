#pragma once

#include "session/state/ProviderContainer.h"

namespace vorimo {

// A counter whose every bump makes the repository, and with it every data provider, load afresh:
// bumped after a sync or an import changed the group's data.
class DataVersion final : public Notifier<int> {
public:
    int build() override { return 0; }
    void bump() { setState(state() + 1); }
};

// Lives for the whole run.
extern const NotifierProvider<DataVersion> dataVersionProvider;

} // namespace vorimo
