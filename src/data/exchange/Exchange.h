#pragma once

#include "data/exchange/ApplyResult.h"
#include "data/exchange/ReconReport.h"
#include "data/store/ChamaStore.h"
#include "data/store/EntityDef.h"
#include "data/util/Clock.h"
#include "data/util/Json.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace vorimo {

// A document that is not a readable exchange file. Its message is meant for users.
class ExchangeFormatError : public std::runtime_error {
public:
    explicit ExchangeFormatError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Typed records of a document, per table name; all ten tables present.
using ExchangeRecords = QMap<QString, QList<Json>>;

// The exchange document, the one form in which a group's records travel between a device and
// the server (or a file), and the rules on single records that all its readers and writers share.
//
// A typed record is a JSON object holding exactly its kind's columns in column order, each with a
// value of the column's kind or null. Records are the same record when their keys (the key column
// trimmed and upper-cased) are equal. Rank says how far along a record is: within one kind the
// higher rank wins, and applying, uploading and reconciling never move a record back.
//
// The store is synchronous, so the operations on a store are too; they run on the caller's thread.
class Exchange final {
public:
    static inline const QString kFormat = QStringLiteral("lumeko-exchange");
    static constexpr int kVersion = 1;
    static inline const QString kNotExchangeMessage =
        QStringLiteral("This is not a Vorimo exchange file (format \"lumeko-exchange\").");
    static inline const QString kVersionMessage =
        QStringLiteral("Only version 1 exchange files can be read.");
    static inline const QString kNotJsonMessage = QStringLiteral("That file is not valid JSON.");
    static inline const QString kNotObjectMessage =
        QStringLiteral("That file is not a Vorimo exchange file.");

    // --- the document and single records
    // The typed records of a document. Throws ExchangeFormatError for a wrong format or version,
    // and with the format's message for a "records" entry that is present but not a list (null
    // included).
    static ExchangeRecords records(const Json& document);
    // The document's "records" object after every check records() makes, so that a caller can
    // type one kind at a time with recordsOf.
    static const Json& checkedRecords(const Json& document);
    // The typed records of one kind of a checked "records" object, as records() types them.
    static QList<Json> recordsOf(const Json& checked, const EntityDef& entity);
    // The typed record of a row: its kind's columns in order; other keys dropped, missing ones null.
    static Json record(const EntityDef& entity, const Json& row);
    static Json record(const EntityDef& entity, const Row& row);
    // The typed record of every stored row of the kind, in id order, each handed to visit as
    // record(entity, row) would make it, beside the stored row itself (a cursor over the kind's
    // columns in order, the key first), without first copying the table into rows. The record is
    // the scan's own: a visit that keeps it moves it away, else the next row's values replace its
    // values, so a reference to it lasts only for the visit. Visit must not use the store.
    static void scanRecords(ChamaStore& store, const EntityDef& entity,
                            const std::function<void(Json& record, const RowCursor& row)>& visit);
    // A value typed by column kind. Never fails: REAL gives 0.0 for what does not parse (NaN and
    // infinities included), INTEGER and TEXT give null, FLAG gives false.
    static Json typed(ColumnKind kind, const Json& value);
    // Whether the value already is a typed record of the kind, so that record() would make an
    // equal copy of it (a record with text outside ASCII never counts as one).
    static bool isRecord(const EntityDef& entity, const Json& value);
    // The record key: the key column's text trimmed and upper-cased; none for anything else.
    static std::optional<QString> keyOf(const EntityDef& entity, const Json& record);
    // keyOf as UTF-8, made without a QString for an ASCII key.
    static std::optional<std::string> keyText(const EntityDef& entity, const Json& record);
    static std::optional<QString> normalizedKey(const Json& value);

    // A new key for a record made on the device: "APP-", the kind's prefix, "-", the time in
    // base 36 and 8 random hexadecimal digits, all upper-case.
    static QString newAppKey(const EntityDef& entity, const Clock& clock = *Clock::system());
    // Whether a key was made on the device and has not been given its server key yet.
    static bool isAppKey(const QString& key);
    // The local time as "yyyy-MM-dd'T'HH:mm:ss": time stamps of documents and written rows.
    static QString now(const Clock& clock = *Clock::system());

    static double rank(const QString& table, const Json& record);
    // The columns an incoming record of higher rank copies onto the stored one, in order.
    static Json forwardValues(const QString& table, const Json& record);
    // One line naming a record for people.
    static QString describe(const QString& table, const Json& record);
    // How two records of the same key and equal rank still differ ("here" is this device), or none.
    static std::optional<QString> difference(const QString& table, const Json& here, const Json& there);
    // An amount to the nearest whole unit with thousands grouped: 1,000.
    static QString amountText(double amount);

    // --- whole documents against a store
    // Adds the records the store lacks and moves stored ones forward where the document ranks
    // them higher; never deletes, never moves back. A record of a lost upload that the document
    // holds under another key takes that key first (UploadDoubt), so it is not stored twice. All
    // or nothing: runs in one store transaction, and any failure leaves the store as it was. A
    // format failure is thrown before anything is read.
    static ApplyResult apply(ChamaStore& store, const Json& document, const Clock& clock = *Clock::system());
    // The upload payload: the stored records the server's export lacks or ranks lower, with "count".
    static Json outgoing(ChamaStore& store, const Json& serverDocument,
                         const Clock& clock = *Clock::system());
    // The whole store as a document.
    static Json exportDocument(ChamaStore& store, const Clock& clock = *Clock::system());
    // A document as file text: UTF-8, one blank of indent per level, REAL values in their text form
    // (300.0, 10000000000000000.0).
    static QByteArray toText(const Json& document);
    // The JSON object of a file's text, to be read by records() (or apply, recon). Throws
    // ExchangeFormatError with kNotJsonMessage for text that is not UTF-8 JSON or nests deeper than
    // any exchange file (JsonParse), and with kNotObjectMessage for JSON that is not an object.
    static Json fromText(const QByteArray& bytes);
    // Compares the store with a document, record kind by record kind; a record of a lost upload is
    // compared with the document's copy of it (UploadDoubt). Changes nothing.
    static ReconReport recon(ChamaStore& store, const Json& document, const Clock& clock = *Clock::system());
};

} // namespace vorimo
