#pragma once

#include "data/store/ChamaStore.h"
#include "data/util/Json.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// The device's records of an upload whose answer never came: the server may hold them under keys
// of its own, which the device was never told. Such a record is "in doubt" until a copy of the
// group settles it.
//
// A record is taken for the server's copy only where the device can tell: the copy must be a
// record the server did not hold when the upload went, of the same kind, agreeing with the record
// in every field (its key aside; references compared after keys are mapped; a field empty on the
// device only with an empty field), and no more such records may agree than records of the upload
// agree with them. A record is compared as it was sent: a server record behind it is no copy, and
// the device's record may differ from what went up only where the device moved it on since. Where
// it cannot tell, it keeps both: a record shown twice can be questioned, a record lost cannot. A
// record that was never in doubt is never taken for another. Content cannot tell a copy from an
// equal record someone else made, so what is settled, or sent again, on content is told.
//
// What is in doubt is kept in the store (meta "sync_in_doubt"), so a restart keeps it.
class UploadDoubt final {
public:
    static inline const QString kMetaKey = QStringLiteral("sync_in_doubt");

    // Upper-cased keys per table name.
    using Keys = QMap<QString, QSet<QString>>;
    // Device key (upper-cased) to the key the copy holds, per table name.
    using Matches = QHash<QString, QHash<QString, QString>>;

    // Per table name, by device key (upper-cased).
    template <typename T> using ByKey = QMap<QString, QHash<QString, T>>;

    struct Doubt {
        Keys records; // the device keys in doubt
        // The keys the server held of those kinds when the upload went; none for a doubt stored
        // without them, which nothing settles on content (its records are sent again).
        std::optional<Keys> serverKeys;
        // The records as they went up. A doubt stored without them compares the records as they
        // are now.
        ByKey<Json> sent;
        // Records sent again although server records agreed with them, and what the user is told
        // unless the server's answer shows it knew them (it answered a key it held before).
        ByKey<QString> sentAgain;
        // What the next sync tells of the records settled, or sent again, by content alone.
        QStringList notices;

        bool isEmpty() const; // no record in doubt (notices aside)
        int count() const;
    };

    static Doubt load(ChamaStore& store);
    static void save(ChamaStore& store, const Doubt& doubt);
    // The doubt of an upload about to go: its device-made ("APP-") records as they go, with the
    // keys the server's document (read just before) holds of their kinds. What the earlier doubt
    // has still to tell goes with it.
    static Doubt ofUpload(const Json& upload, const Json& serverDocument, const Doubt& earlier = {});

    // The upload's answer came with its mapping (table to device key to server key): what now
    // holds a server key leaves the doubt, and the keys the answer gave are no copies of the rest.
    // A record sent again is told of unless the answer gave it a key the server held before.
    static void answered(ChamaStore& store, Doubt& doubt, const Json& mapping);
    // What the stored doubt has to tell, taken out of it.
    static QStringList takeNotices(ChamaStore& store);

    // The records in doubt that the document settles, without changing anything (for a
    // comparison). The document must be a checked exchange document.
    static Matches matches(ChamaStore& store, const Json& document);

    enum class Copy {
        Some,  // a copy that may lack records (a file): only what it settles leaves the doubt
        Whole, // the server's whole group just now: what it does not settle is not there (or
               // cannot be told from a look-alike), so nothing stays in doubt and the rest is sent
    };
    // Takes every record the document settles for its copy, in one transaction: a record whose
    // copy the device lacks is renamed to the copy's key, as the server's mapping would have done;
    // one whose copy an earlier download stored beside it gives way to it (what referred to it
    // then refers to the copy). Each is kept to be told (notices). The whole server also marks the
    // records it leaves unsettled although its records agree with them (sentAgain). Answers how
    // many records were settled.
    static int settle(ChamaStore& store, const Json& document, Copy copy);
};

} // namespace vorimo
