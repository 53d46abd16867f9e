#pragma once

#include "data/store/ChamaStore.h"
#include "data/util/Json.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

namespace vorimo {

// The device's records of an upload whose answer never came: the server may hold them under keys
// of its own, which the device was never told. Such a record is "in doubt" until a copy of the
// group settles it: a record of the same kind that the device lacks and that agrees with it on
// every field it carries (but its key; references compared after keys are mapped) is taken as the
// server's copy of it, one copy for one record; the device key is renamed to the copy's, as the
// server's mapping would have done, so the record is neither sent again nor stored twice.
//
// What is in doubt is kept in the store (meta "sync_in_doubt"), so a restart keeps it.
class UploadDoubt final {
public:
    static inline const QString kMetaKey = QStringLiteral("sync_in_doubt");

    // Upper-cased device keys per table name.
    using Keys = QMap<QString, QSet<QString>>;
    // Device key (upper-cased) to the key the copy holds, per table name.
    using Matches = QHash<QString, QHash<QString, QString>>;

    static Keys load(ChamaStore& store);
    static void save(ChamaStore& store, const Keys& keys);
    // The device-made ("APP-") keys of an upload payload, which are in doubt while it goes.
    static Keys appKeysOf(const Json& upload);

    // The records in doubt that the document settles, without changing anything (for a
    // comparison). The document must be a checked exchange document.
    static Matches matches(ChamaStore& store, const Json& document);

    enum class Copy {
        Some,  // a copy that may lack records (a file): only what it settles leaves the doubt
        Whole, // the server's whole group just now: a record it does not hold is not there, so
               // nothing stays in doubt; and a device-made record with a later stored twin that
               // agrees with it on every field it carries and that the server holds is a copy of it that an
               // earlier download stored beside it: the two become one under the server's key
    };
    // Renames every record the document settles (and, for the whole server, merges stored
    // twins), in one transaction; answers how many records were taken as the other side's.
    static int settle(ChamaStore& store, const Json& document, Copy copy);
};

} // namespace vorimo
