#pragma once

#include <QStringList>

namespace vorimo {

// What applying an exchange document did to a store.
struct ApplyResult {
    int created = 0;      // records inserted
    int updated = 0;      // stored records moved forward
    QStringList problems; // one line per record that was not inserted, in the order met
};

} // namespace vorimo
