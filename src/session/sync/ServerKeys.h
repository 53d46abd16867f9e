#pragma once

#include "data/store/ChamaStore.h"
#include "data/util/Json.h"

#include <QStringList>

namespace vorimo {

// What replacing device-made keys by the server's keys did.
struct ServerKeysResult {
    int renamed = 0;      // pairs applied
    QStringList problems; // one line per pair (or table) skipped, in the answer's order
};

// Replaces the keys of records made on this device by the keys the server gave them. The server's
// answer is outside input, so every pair is checked against the store before it is applied: the
// table must be a record kind, the device key an "APP-" key of a record the store holds, and the
// server's key a non-empty text (a number counts as its text form) that no other record made on
// this device holds. A pair that fails is skipped and reported; one that passes is renamed with
// ChamaStore::renameKey, which carries the new key into every referring row in one transaction.
// A server's key the device already holds for a record that came from the server names that
// record: the two become one (the device's row goes, its references move to the server's key, and
// the server's row takes the device's forward values where the device's record is further along),
// counted as renamed.
class ServerKeys final {
public:
    // mapping: table name -> {device key: server key}; anything but an object maps nothing.
    static ServerKeysResult apply(ChamaStore& store, const Json& mapping);
};

} // namespace vorimo
