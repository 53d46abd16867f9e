/*
 * Defines the global provider through which other code reaches DataVersion.
 */
#include "data/providers/DataVersion.h"

namespace vorimo {

const NotifierProvider<DataVersion> dataVersionProvider;

} // namespace vorimo
