/*
 * Sets the process-wide folder override on construction and clears it on destruction.
 */
#include "support/TempDataDir.h"

#include "data/util/AppDataDir.h"

namespace vorimo::test {

TempDataDir::TempDataDir() {
    AppDataDir::setOverride(m_dir.path());
}

TempDataDir::~TempDataDir() {
    AppDataDir::setOverride({});
}

} // namespace vorimo::test
