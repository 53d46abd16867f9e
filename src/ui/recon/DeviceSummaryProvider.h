#pragma once

#include "data/store/ChamaStore.h"
#include "session/state/ProviderContainer.h"
#include "ui/recon/DeviceSummary.h"

namespace vorimo {

// The summary of the open local store, counted off the window's thread on a connection of its
// own where the store gives one. It is dropped when no view watches it and built again on each
// visit of the recon screen, after each data-version bump and when the open store changes; a
// build on a store that reports no write since the last count (DeviceSummaryMemo) answers that
// count at once, without reading the tables again. Fails with ApiException "Sign in to a chama on
// this device first." without an open local store.
extern const FutureProvider<DeviceSummary> deviceSummaryProvider;

// The summary of one store, read now.
DeviceSummary summarise(ChamaStore& store);

} // namespace vorimo
