/*
 * Defines the provider of the counter, which starts at 0.
 */
#include "session/providers/DataVersion.h"

namespace vorimo {

const NotifierProvider<DataVersion> dataVersionProvider;

} // namespace vorimo
