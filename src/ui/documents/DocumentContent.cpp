/*
 * Emits the base class's virtual destructor, so contents can be deleted through DocumentContent.
 */
#include "ui/documents/DocumentContent.h"

namespace vorimo {

DocumentContent::~DocumentContent() = default;

} // namespace vorimo
