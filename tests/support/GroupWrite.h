#pragma once

#include "data/offline/LocalChamaRepository.h"
#include "support/GroupFixture.h"

#include <QMetaType>

#include <functional>

namespace vorimo::test {

// One way of writing to a fixture's group (through the repository, straight into the store, an
// exchange apply...), a column of the tables that check every write is seen.
using GroupWrite = std::function<void(GroupFixture&, LocalChamaRepository&)>;

} // namespace vorimo::test

Q_DECLARE_METATYPE(vorimo::test::GroupWrite)
