#pragma once

#include "data/util/Json.h"

#include <QList>
#include <QString>

namespace vorimo {

// The fixed lookup lists written into a new group's params table, kept for parity with the
// server's lookups.
class SeedLookups final {
public:
    struct Entry {
        QString name;
        QString flag; // empty: none
        Json extra;   // null: none
    };
    struct Kind {
        QString kind;
        QList<Entry> entries;
    };

    // The 25 kinds, in the order they are written, each with its entries in order.
    static const QList<Kind>& all();
};

} // namespace vorimo
