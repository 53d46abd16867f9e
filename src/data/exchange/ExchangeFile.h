#pragma once

#include "data/util/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vorimo {

// An exchange file as it leaves and enters the device: its name on export, and the checks that
// turn a picked file's bytes into a document of this group.
class ExchangeFile final {
public:
    static inline const QString kMimeType = QStringLiteral("application/json");
    static inline const QString kShareTitle = QStringLiteral("Vorimo exchange file");
    static inline const QString kExtension = QStringLiteral("json");
    static inline const QString kNotExchangeFile = QStringLiteral("That file is not a Vorimo exchange file.");
    static inline const QString kTooDeep = QStringLiteral("That file nests its values too deeply to read.");
    // Reading and applying a file takes about ten times its size in memory (its text, its tree,
    // the typed records, the store's pages): a file beyond any group's is refused before it is
    // read. A group four times the large one (1,200 members, ten years) exports 46 MB.
    static constexpr qint64 kLargestFile = 64 * 1024 * 1024;
    static inline const QString kTooLarge = QStringLiteral(
        "That file is larger than 64 MB, more than any group's exchange file, so it was not read.");

    // "lumeko-", the tenant with every "." made "-", "-", the local time as "yyyyMMdd-HHmm" and
    // ".json", made safe as a file name.
    static QString exportName(const QString& tenant, const QDateTime& localTime);

    // The file's JSON object, read through the one depth-limited parse (JsonParse). A leading
    // byte-order mark is skipped. Throws ExchangeFormatError: "That file is not valid UTF-8 (byte
    // N)." (N counts from 1 in the file), "That file is not valid JSON (line L, column C)." (C
    // counts characters), kTooDeep for values nested deeper than any exchange file, kTooLarge for
    // more than kLargestFile bytes, or
    // kNotExchangeFile for JSON that is not an object. Touches nothing shared: any thread may call it.
    static Json decode(const QByteArray& bytes);

    // Throws ExchangeFormatError with kTooLarge for a file of more than kLargestFile bytes (a size
    // of -1, unknown, passes: decode checks the bytes again).
    static void checkSize(qint64 size);

    // Refuses a document of another group with ApiException 422: "This file is from "<its
    // tenant>", not "<this tenant>"." A tenant that is absent or null is not checked; one that is
    // not text is named by its JSON text. Tenants are compared lower-cased.
    static void checkTenant(const Json& document, const QString& tenant);
};

} // namespace vorimo
