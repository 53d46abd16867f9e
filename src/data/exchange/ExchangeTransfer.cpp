// Exchange: applying a document to a store, the upload payload and the full export.
#include "data/exchange/Exchange.h"

#include "data/util/JsonParse.h"
#include "data/util/JsonRead.h"
#include "data/util/JsonText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace vorimo {
namespace {

QVariant toVariant(const Json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number_unsigned())
        return QVariant::fromValue(static_cast<qulonglong>(v.get<std::uint64_t>()));
    if (v.is_number_integer())
        return QVariant::fromValue(static_cast<qlonglong>(v.get<std::int64_t>()));
    if (v.is_number_float())
        return v.get<double>();
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return {};
    return QString::fromStdString(v.dump());
}

Row toRow(const Json& object) {
    Row row;
    for (auto it = object.begin(); it != object.end(); ++it)
        row.insert(QString::fromStdString(it.key()), toVariant(it.value()));
    return row;
}

// The row of a typed record of the kind, stamped. Such a record holds the kind's columns in
// order, so their names are taken from the kind rather than converted for every record.
Row toRow(const Json& record, const EntityDef& entity, const QString& stamp) {
    Row row;
    qsizetype i = 0;
    for (auto it = record.begin(); it != record.end(); ++it, ++i) {
        const std::string& key = it.key();
        const bool inOrder = i < entity.columns.size() &&
                             entity.columns[i].name == QLatin1StringView(key.data(), qsizetype(key.size()));
        row.insert(inOrder ? entity.columns[i].name : QString::fromStdString(key), toVariant(it.value()));
    }
    row.insert(QStringLiteral("updatedAt"), stamp);
    return row;
}

// A column of a typed record; null when the kind has no such column.
const Json& column(const Json& record, const char* name) {
    static const Json null;
    const auto it = record.find(name);
    return it == record.end() ? null : *it;
}

void merge(Json& into, const Json& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
        into[it.key()] = it.value();
}

// The normalised keys of every stored record of a kind.
QSet<QString> storedKeys(ChamaStore& store, const EntityDef& entity) {
    QSet<QString> keys;
    Exchange::scanRecords(store, entity, [&](Json rec, const RowCursor&) {
        if (auto key = Exchange::keyOf(entity, rec))
            keys.insert(*key);
    });
    return keys;
}

QString textOr(const Json& v, const QString& absent) {
    return v.is_null() ? absent : JsonRead::textForm(v);
}

// An object for the lists of the ten kinds, with room for all of them from the start: an ordered
// object that grows copies the lists already in it (its fields cannot be moved), which for a whole
// group's records would be most of the work.
Json kindsObject() {
    Json out = Json::object();
    out.get_ref<Json::object_t&>().reserve(std::size_t(entities().size()));
    return out;
}

Json header(ChamaStore& store, const Clock& clock, bool withChama) {
    Json doc = Json::object();
    // Room for every field, "records" and "count" included, so adding one never copies the records.
    doc.get_ref<Json::object_t&>().reserve(8);
    doc["format"] = Exchange::kFormat.toStdString();
    doc["version"] = Exchange::kVersion;
    doc["tenant"] = store.tenant().toLower().toStdString();
    if (withChama) {
        const std::optional<QString> name = store.meta(QStringLiteral("chama_name"));
        doc["chama"] = name ? Json(name->toStdString()) : Json(nullptr);
    }
    doc["source"] = "app";
    doc["exportedAt"] = Exchange::now(clock).toStdString();
    return doc;
}

} // namespace

ApplyResult Exchange::apply(ChamaStore& store, const Json& document, const Clock& clock) {
    ExchangeRecords incoming = records(document);
    ApplyResult result;
    const QString stamp = now(clock);

    StoreTransaction transaction(store);
    for (const EntityDef& e : entities()) {
        // What the store (or this call's queue) holds under each key, as a typed record.
        struct Known {
            Json record;       // the stored record (a queued one is its queue entry)
            QString storedKey; // the stored row's own key text, for the update
            qsizetype queued = -1;
        };
        QHash<QString, Known> index;
        // Two stored rows whose keys normalise alike: the later one holds the entry.
        scanRecords(store, e, [&](Json rec, const RowCursor& row) {
            if (auto key = keyOf(e, rec))
                index.insert(*key, Known{std::move(rec), row.text(0)}); // the kind's key column
        });
        const bool checkMember =
            e.table != QLatin1String("members") && e.hasColumn(QStringLiteral("memberNumber"));
        const bool checkLoan = e.table == QLatin1String("repayments");
        const QSet<QString> memberKeys =
            checkMember ? storedKeys(store, entity(QStringLiteral("members"))) : QSet<QString>();
        const QSet<QString> loanKeys =
            checkLoan ? storedKeys(store, entity(QStringLiteral("loans"))) : QSet<QString>();

        QList<Json> queue;
        QList<Json> kind = incoming.take(e.table); // its records move into the queue
        for (Json& rec : kind) {
            const std::optional<QString> key = keyOf(e, rec);
            if (!key)
                continue;
            auto known = index.find(*key);
            if (known == index.end()) {
                const Json& member = column(rec, "memberNumber");
                if (checkMember && !member.is_null() &&
                    !memberKeys.contains(JsonRead::textForm(member).toUpper())) {
                    result.problems.append(e.label + QStringLiteral(": ") + describe(e.table, rec) +
                                           QStringLiteral(" \u2014 member ") + JsonRead::textForm(member) +
                                           QStringLiteral(" is not on this phone"));
                    continue;
                }
                const Json& loan = column(rec, "loanCode");
                if (checkLoan && (loan.is_null() || !loanKeys.contains(JsonRead::textForm(loan).toUpper()))) {
                    result.problems.append(e.label + QStringLiteral(": ") + describe(e.table, rec) +
                                           QStringLiteral(" \u2014 loan ") +
                                           textOr(loan, QStringLiteral("(none)")) +
                                           QStringLiteral(" is not on this phone"));
                    continue;
                }
                queue.append(std::move(rec)); // stamped when it becomes a row
                index.insert(*key, Known{Json(), {}, queue.size() - 1});
                ++result.created;
                continue;
            }
            const bool queued = known->queued >= 0;
            Json& current = queued ? queue[known->queued] : known->record;
            if (rank(e.table, rec) <= rank(e.table, current))
                continue;
            const Json forward = forwardValues(e.table, rec);
            if (!queued) {
                Row values = toRow(forward);
                values.insert(QStringLiteral("updatedAt"), stamp);
                if (store.update(e.table, e.keyField(), known->storedKey, values) > 0)
                    ++result.updated;
            }
            // The same new record twice: the queued insert carries the further-along values.
            merge(current, forward);
        }
        // A thousand rows at a time (all inside the one transaction), so a whole kind is never
        // held both as records and as rows.
        constexpr qsizetype kBatch = 1000;
        for (qsizetype from = 0; from < queue.size(); from += kBatch) {
            QList<Row> rows;
            rows.reserve(std::min(kBatch, queue.size() - from));
            for (qsizetype i = from; i < queue.size() && i < from + kBatch; ++i)
                rows.append(toRow(std::exchange(queue[i], Json()), e, stamp));
            store.insertAll(e.table, rows);
        }
    }
    transaction.commit();
    return result;
}

Json Exchange::outgoing(ChamaStore& store, const Json& serverDocument, const Clock& clock) {
    const ExchangeRecords server = records(serverDocument);
    Json out = kindsObject();
    qint64 count = 0;
    for (const EntityDef& e : entities()) {
        QHash<QString, double> serverRanks;
        for (const Json& rec : server.value(e.table))
            if (auto key = keyOf(e, rec))
                serverRanks.insert(*key, rank(e.table, rec));
        Json list = Json::array();
        scanRecords(store, e, [&](Json rec, const RowCursor&) {
            const std::optional<QString> key = keyOf(e, rec);
            if (!key)
                return;
            const auto there = serverRanks.constFind(*key);
            if (there == serverRanks.constEnd() || *there < rank(e.table, rec))
                list.push_back(std::move(rec));
        });
        count += qint64(list.size());
        out[e.table.toStdString()] = std::move(list);
    }
    Json doc = header(store, clock, false);
    doc["records"] = std::move(out);
    doc["count"] = count;
    return doc;
}

Json Exchange::exportDocument(ChamaStore& store, const Clock& clock) {
    Json doc = header(store, clock, true);
    Json out = kindsObject();
    for (const EntityDef& e : entities()) {
        Json list = Json::array();
        scanRecords(store, e, [&](Json rec, const RowCursor&) { list.push_back(std::move(rec)); });
        out[e.table.toStdString()] = std::move(list);
    }
    doc["records"] = std::move(out);
    return doc;
}

QByteArray Exchange::toText(const Json& document) {
    return QByteArray::fromStdString(JsonText::write(document, 1));
}

Json Exchange::fromText(const QByteArray& bytes) {
    std::optional<Json> document = JsonParse::tryParse(bytes);
    if (!document)
        throw ExchangeFormatError(kNotJsonMessage);
    if (!document->is_object())
        throw ExchangeFormatError(kNotObjectMessage);
    return std::move(*document);
}

} // namespace vorimo
