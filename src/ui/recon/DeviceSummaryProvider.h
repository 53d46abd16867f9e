#pragma once

#include "data/store/ChamaStore.h"
#include "session/state/ProviderContainer.h"
#include "ui/recon/DeviceSummary.h"

namespace vorimo {

// The summary of the open local store, counted off the window's thread on a connection of its
// own where the store gives one, computed afresh on each visit of the recon screen (it is
// dropped when no view watches it), after each data-version bump and when the open store
// changes. Fails with ApiException "Sign in to a chama on this device first." without an open
// local store.
extern const FutureProvider<DeviceSummary> deviceSummaryProvider;

// The summary of one store, read now.
DeviceSummary summarise(ChamaStore& store);

} // namespace vorimo
