// Exchange: applying a document to a store, the upload payload and the full export.
#include "data/exchange/Exchange.h"

#include "data/exchange/UploadDoubt.h"
#include "data/util/AmountRange.h"
#include "data/util/JsonParse.h"
#include "data/util/JsonRead.h"
#include "data/util/JsonText.h"
#include "data/util/Money.h"

#include <QHash>

#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace vorimo {
namespace {

Row toRow(const Json& object) {
    Row row;
    for (auto it = object.begin(); it != object.end(); ++it)
        row.insert(QString::fromStdString(it.key()), storedValue(it.value()));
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

bool isAsciiText(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text form of a reference (a member number, a loan code) upper-cased, as UTF-8.
std::string upperText(const Json& v) {
    if (v.is_string() && isAsciiText(v.get_ref<const std::string&>())) {
        std::string s = v.get<std::string>();
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return s;
    }
    return JsonRead::textForm(v).toUpper().toStdString();
}

// The keys (keyText) of every stored record of a kind.
std::unordered_set<std::string> storedKeys(ChamaStore& store, const EntityDef& entity) {
    std::unordered_set<std::string> keys;
    Exchange::scanRecords(store, entity, [&](Json& rec, const RowCursor&) {
        if (auto key = Exchange::keyText(entity, rec))
            keys.insert(std::move(*key));
    });
    return keys;
}

// The JSON keys of a kind's amount columns (REAL: amounts, and rates and quantities, which no
// more than amounts come near the bound).
std::vector<std::string> amountColumns(const EntityDef& entity) {
    std::vector<std::string> out;
    for (const EntityColumn& c : entity.columns)
        if (c.kind == ColumnKind::Real)
            out.push_back(c.name.toStdString());
    return out;
}

// The record with every amount out of range left out (null), for its problem line; none when all
// its amounts are amounts. `raw` is the record as the document holds it.
std::optional<Json> withoutAbsurdAmounts(const std::vector<std::string>& amounts, const Json& raw,
                                         const Json& rec) {
    std::optional<Json> out;
    for (const std::string& name : amounts) {
        const auto it = raw.find(name);
        if (it == raw.end() || !amounts::outOfRange(*it))
            continue;
        if (!out)
            out = rec;
        (*out)[name] = nullptr;
    }
    return out;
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
    const Json& incoming = checkedRecords(document);
    ApplyResult result;
    const Row stamped{{QStringLiteral("updatedAt"), now(clock)}};

    // The write lock from the start: a writer that came in between the reads and the first write
    // would make SQLite refuse the whole apply.
    StoreTransaction transaction(store, StoreTransaction::Lock::AtOnce);
    // A record of a lost upload that the document holds under the server's key is that record.
    UploadDoubt::settle(store, document, UploadDoubt::Copy::Some);
    for (const EntityDef& e : entities()) {
        // Records are read where they lie in the document; only one not yet in typed form is typed,
        // and only a queued one that a later record moves forward is copied.
        std::deque<Json> held; // stays put as it grows
        // What the store (or this call's queue) holds under each key, as a typed record.
        struct Known {
            Json* stored = nullptr; // the stored record, for a stored row
            QString storedKey;      // the stored row's own key text, for the update
            std::size_t queued = 0; // for a queued record: its place in the queue, plus one
        };
        std::unordered_map<std::string, Known> index;
        // Two stored rows whose keys normalise alike: the later one holds the entry.
        scanRecords(store, e, [&](Json& rec, const RowCursor& row) {
            if (auto key = keyText(e, rec))
                index.insert_or_assign(std::move(*key), Known{&held.emplace_back(std::move(rec)), row.text(0),
                                                              0}); // the key column
        });
        const bool checkMember =
            e.table != QLatin1String("members") && e.hasColumn(QStringLiteral("memberNumber"));
        const bool checkLoan = e.table == QLatin1String("repayments");
        const std::unordered_set<std::string> memberKeys =
            checkMember ? storedKeys(store, entity(QStringLiteral("members")))
                        : std::unordered_set<std::string>();
        const std::unordered_set<std::string> loanKeys =
            checkLoan ? storedKeys(store, entity(QStringLiteral("loans")))
                      : std::unordered_set<std::string>();

        // Why a record of the document cannot come in. The same for a record the store lacks and
        // for one that would move a stored record forward: what the store would refuse to insert it
        // never takes by an update either, so applying a document again changes nothing.
        const std::vector<std::string> amounts = amountColumns(e);
        const auto refusal = [&](const Json& raw, const Json& rec) -> std::optional<QString> {
            if (const std::optional<Json> shown = withoutAbsurdAmounts(amounts, raw, rec))
                return e.label + QStringLiteral(": ") + describe(e.table, *shown) +
                       QStringLiteral(" \u2014 amount out of range");
            const Json& member = column(rec, "memberNumber");
            if (checkMember && !member.is_null() && !memberKeys.count(upperText(member)))
                return e.label + QStringLiteral(": ") + describe(e.table, rec) +
                       QStringLiteral(" \u2014 member ") + JsonRead::textForm(member) +
                       QStringLiteral(" is not on this phone");
            const Json& loan = column(rec, "loanCode");
            if (checkLoan && (loan.is_null() || !loanKeys.count(upperText(loan))))
                return e.label + QStringLiteral(": ") + describe(e.table, rec) +
                       QStringLiteral(" \u2014 loan ") + textOr(loan, QStringLiteral("(none)")) +
                       QStringLiteral(" is not on this phone");
            return std::nullopt;
        };

        std::vector<const Json*> queue;
        const auto list = incoming.find(e.table.toStdString());
        if (list != incoming.end())
            for (const Json& element : *list) {
                if (!element.is_object())
                    continue;
                const Json* rec = isRecord(e, element) ? &element : &held.emplace_back(record(e, element));
                std::optional<std::string> key = keyText(e, *rec);
                if (!key)
                    continue;
                if (std::optional<QString> problem = refusal(element, *rec)) {
                    result.problems.append(std::move(*problem));
                    continue;
                }
                auto known = index.find(*key);
                if (known == index.end()) {
                    queue.push_back(rec); // stamped when it is inserted
                    index.emplace(std::move(*key), Known{nullptr, {}, queue.size()});
                    ++result.created;
                    continue;
                }
                Known& k = known->second;
                const Json& current = k.queued ? *queue[k.queued - 1] : *k.stored;
                if (rank(e.table, *rec) <= rank(e.table, current))
                    continue;
                const Json forward = forwardValues(e.table, *rec);
                if (!k.queued) {
                    Row values = toRow(forward);
                    values.insert(stamped.firstKey(), stamped.first());
                    if (store.update(e.table, e.keyField(), k.storedKey, values) > 0)
                        ++result.updated;
                    merge(*k.stored, forward);
                    continue;
                }
                // The same new record twice: the queued insert carries the further-along values.
                Json& copy = held.emplace_back(current);
                merge(copy, forward);
                queue[k.queued - 1] = &copy;
            }
        // A thousand records at a time (all inside the one transaction).
        constexpr std::size_t kBatch = 1000;
        for (std::size_t from = 0; from < queue.size(); from += kBatch) {
            const auto begin = queue.begin() + std::ptrdiff_t(from);
            const std::vector<const Json*> batch(
                begin, begin + std::ptrdiff_t(std::min(kBatch, queue.size() - from)));
            store.insertRecords(e.table, batch, stamped);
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
        scanRecords(store, e, [&](Json& rec, const RowCursor&) {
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
        scanRecords(store, e, [&](Json& rec, const RowCursor&) { list.push_back(std::move(rec)); });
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
