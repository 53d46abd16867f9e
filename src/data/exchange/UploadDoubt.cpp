#include "data/exchange/UploadDoubt.h"

#include "data/exchange/Exchange.h"
#include "data/store/EntityDef.h"
#include "data/util/JsonParse.h"
#include "data/util/JsonRead.h"
#include "data/util/Money.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorimo {
namespace {

// A stored record with its key, upper-cased and as stored.
struct Stored {
    QString key;
    QString keyText;
    Json record;
};

QString keyTextOf(const EntityDef& e, const Json& record) {
    return JsonRead::textForm(record.value(e.keyField().toStdString(), Json())).trimmed();
}

// The kind a reference column points at, or none.
const char* referredTable(const std::string& column) {
    if (column == "memberNumber")
        return "members";
    if (column == "loanCode")
        return "loans";
    return nullptr;
}

bool isEmptyValue(const Json& v) {
    return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
}

// Whether the two records may be one record under two keys: every field is the same in both, the
// key aside, references read through the keys mapped so far. Where one side has moved the record
// further along, the values that move it forward may differ.
bool agrees(const EntityDef& e, const Json& mine, const Json& theirs, const UploadDoubt::Matches& mapped) {
    std::set<std::string> moved;
    if (Exchange::rank(e.table, mine) != Exchange::rank(e.table, theirs)) {
        const Json forward = Exchange::forwardValues(e.table, mine);
        for (auto it = forward.begin(); it != forward.end(); ++it)
            moved.insert(it.key());
    }
    for (qsizetype i = 1; i < e.columns.size(); ++i) { // the key column first
        const EntityColumn& c = e.columns[i];
        const std::string name = c.name.toStdString();
        if (moved.count(name))
            continue;
        const Json a = mine.value(name, Json());
        const Json b = theirs.value(name, Json());
        // A field left empty on the device is a value too: a record without notes is not one
        // with notes.
        if (isEmptyValue(a) || isEmptyValue(b)) {
            if (isEmptyValue(a) != isEmptyValue(b))
                return false;
            continue;
        }
        if (const char* table = referredTable(name)) {
            const QString ours = JsonRead::textForm(a).trimmed().toUpper();
            const QString other = JsonRead::textForm(b).trimmed().toUpper();
            if (mapped.value(QString::fromLatin1(table)).value(ours, ours) != other)
                return false;
            continue;
        }
        if (c.kind == ColumnKind::Real && a.is_number() && b.is_number()) {
            if (std::fabs(a.get<double>() - b.get<double>()) > amounts::kTolerance)
                return false;
            continue;
        }
        if (a != b)
            return false;
    }
    return true;
}

std::vector<Stored> storedOf(ChamaStore& store, const EntityDef& e) {
    std::vector<Stored> out;
    Exchange::scanRecords(store, e, [&](Json& rec, const RowCursor&) {
        if (const std::optional<QString> key = Exchange::keyOf(e, rec)) {
            QString text = keyTextOf(e, rec);
            out.push_back({*key, std::move(text), std::move(rec)});
        }
    });
    return out;
}

// The reference by which a kind's records are grouped before they are compared (two records
// that name different members are never one record), or none.
const char* groupingColumn(const EntityDef& e) {
    if (e.table != QLatin1String("members") && e.hasColumn(QStringLiteral("memberNumber")))
        return "memberNumber";
    if (e.hasColumn(QStringLiteral("loanCode")))
        return "loanCode";
    return nullptr;
}

// A record's group: its reference upper-cased, read through the keys mapped so far; empty when it
// names none (it then agrees only with records that name none) or the kind has no reference.
QString groupOf(const char* column, const Json& rec, const UploadDoubt::Matches& mapped) {
    if (!column)
        return QString();
    const Json value = rec.value(column, Json());
    if (isEmptyValue(value))
        return QString();
    const QString text = JsonRead::textForm(value).trimmed().toUpper();
    return mapped.value(QString::fromLatin1(referredTable(column))).value(text, text);
}

// A record in doubt taken for the server's copy of it.
struct TakenCopy {
    std::size_t mine;                  // the record's place among the stored records
    QString deviceKey;                 // as stored
    QString copyKey;                   // as the other side holds it
    std::optional<std::size_t> stored; // the copy's place among the stored records, when stored
};

// The records of one group: those in doubt and the other side's records that may be their copies.
struct DoubtGroup {
    std::vector<std::size_t> mine; // places among the stored records
    struct Candidate {
        const Json* record;
        QString keyText;
        std::optional<std::size_t> stored;
    };
    std::vector<Candidate> theirs;
};

QList<TakenCopy> settleKind(const EntityDef& e, const std::vector<Stored>& here, const QList<Json>& there,
                            const QSet<QString>& doubt, const QSet<QString>& serverBefore,
                            UploadDoubt::Matches& mapped) {
    QList<TakenCopy> out;
    const char* grouping = groupingColumn(e);
    QHash<QString, std::size_t> placeOfKey;
    std::map<QString, DoubtGroup> groups; // in key order, so what is taken does not depend on hashing
    for (std::size_t i = 0; i < here.size(); ++i) {
        placeOfKey.insert(here[i].key, i);
        if (doubt.contains(here[i].key))
            groups[groupOf(grouping, here[i].record, mapped)].mine.push_back(i);
    }
    if (groups.empty())
        return out;
    // A copy is a record the server did not hold when the upload went; a key made on a device is
    // no server's.
    QSet<QString> seen;
    for (const Json& rec : there) {
        const std::optional<QString> key = Exchange::keyOf(e, rec);
        if (!key || serverBefore.contains(*key) || doubt.contains(*key) || Exchange::isAppKey(*key) ||
            seen.contains(*key))
            continue;
        seen.insert(*key);
        const auto group = groups.find(groupOf(grouping, rec, mapped));
        if (group == groups.end())
            continue;
        const auto stored = placeOfKey.constFind(*key);
        group->second.theirs.push_back(
            {&rec, keyTextOf(e, rec),
             stored == placeOfKey.constEnd() ? std::nullopt : std::optional(*stored)});
    }
    QHash<QString, QString>& kindMap = mapped[e.table];
    for (auto& [name, group] : groups) {
        const std::size_t candidates = group.theirs.size();
        if (candidates == 0)
            continue;
        std::vector<std::vector<std::size_t>> agreeing(group.mine.size()); // candidates, per record
        std::vector<std::size_t> agreeingRecords(candidates, 0);           // records, per candidate
        for (std::size_t i = 0; i < group.mine.size(); ++i)
            for (std::size_t j = 0; j < candidates; ++j)
                if (agrees(e, here[group.mine[i]].record, *group.theirs[j].record, mapped)) {
                    agreeing[i].push_back(j);
                    ++agreeingRecords[j];
                }
        std::vector<bool> used(candidates, false);
        for (std::size_t i = 0; i < group.mine.size(); ++i) {
            const std::vector<std::size_t>& mineAgree = agreeing[i];
            // Two records alike sent together are stored as two copies; one record meeting more
            // records like it than the upload held has no copy it can tell.
            if (mineAgree.empty() || std::any_of(mineAgree.begin(), mineAgree.end(), [&](std::size_t j) {
                    return agreeingRecords[j] < mineAgree.size();
                }))
                continue;
            for (const std::size_t j : mineAgree) {
                if (used[j])
                    continue;
                used[j] = true;
                const Stored& mine = here[group.mine[i]];
                out.append({group.mine[i], mine.keyText, group.theirs[j].keyText, group.theirs[j].stored});
                kindMap.insert(mine.key, group.theirs[j].keyText.toUpper());
                break;
            }
        }
    }
    return out;
}

UploadDoubt::Keys keysFrom(const Json& object) {
    UploadDoubt::Keys keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().is_array())
            continue;
        QSet<QString>& set = keys[QString::fromStdString(it.key())];
        for (const Json& key : it.value())
            if (const std::optional<QString> k = Exchange::normalizedKey(key))
                set.insert(*k);
    }
    return keys;
}

Json keyLists(const UploadDoubt::Keys& keys, const UploadDoubt::Keys& tables) {
    Json out = Json::object();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        const QSet<QString> set = keys.value(it.key());
        QStringList sorted(set.begin(), set.end());
        sorted.sort();
        Json list = Json::array();
        for (const QString& key : sorted)
            list.push_back(key.toStdString());
        out[it.key().toStdString()] = std::move(list);
    }
    return out;
}

} // namespace

bool UploadDoubt::Doubt::isEmpty() const {
    return count() == 0;
}

int UploadDoubt::Doubt::count() const {
    int n = 0;
    for (const QSet<QString>& keys : records)
        n += int(keys.size());
    return n;
}

UploadDoubt::Doubt UploadDoubt::load(ChamaStore& store) {
    Doubt doubt;
    const std::optional<QString> text = store.meta(kMetaKey);
    if (!text)
        return doubt;
    const std::optional<Json> saved = JsonParse::tryParse(*text);
    if (!saved || !saved->is_object())
        return doubt;
    const auto records = saved->find("records");
    if (records == saved->end() || !records->is_object()) {
        // Stored before the server's keys were kept: the key lists by table, and nothing to tell
        // a copy from a look-alike by.
        doubt.records = keysFrom(*saved);
        return doubt;
    }
    doubt.records = keysFrom(*records);
    if (const auto serverKeys = saved->find("serverKeys");
        serverKeys != saved->end() && serverKeys->is_object())
        doubt.serverKeys = keysFrom(*serverKeys);
    return doubt;
}

void UploadDoubt::save(ChamaStore& store, const Doubt& doubt) {
    Json out = Json::object();
    if (!doubt.isEmpty()) {
        out["records"] = keyLists(doubt.records, doubt.records);
        // Only the kinds in doubt: no other kind's records are compared.
        if (doubt.serverKeys) {
            Json lists = keyLists(*doubt.serverKeys, doubt.records);
            for (auto it = doubt.records.begin(); it != doubt.records.end(); ++it)
                if (!it.value().isEmpty() && !lists.contains(it.key().toStdString()))
                    lists[it.key().toStdString()] = Json::array();
            out["serverKeys"] = std::move(lists);
        }
    }
    store.setMeta(kMetaKey, QString::fromStdString(out.dump()));
}

UploadDoubt::Doubt UploadDoubt::ofUpload(const Json& upload, const Json& serverDocument) {
    Doubt doubt;
    Keys serverKeys;
    const Json& records = Exchange::checkedRecords(upload);
    const Json& server = Exchange::checkedRecords(serverDocument);
    for (const EntityDef& e : entities()) {
        QSet<QString> mine;
        for (const Json& rec : Exchange::recordsOf(records, e))
            if (const std::optional<QString> key = Exchange::keyOf(e, rec); key && Exchange::isAppKey(*key))
                mine.insert(*key);
        if (mine.isEmpty())
            continue;
        QSet<QString>& theirs = serverKeys[e.table];
        for (const Json& rec : Exchange::recordsOf(server, e))
            if (const std::optional<QString> key = Exchange::keyOf(e, rec))
                theirs.insert(*key);
        doubt.records.insert(e.table, std::move(mine));
    }
    doubt.serverKeys = std::move(serverKeys);
    return doubt;
}

void UploadDoubt::answered(ChamaStore& store, Doubt& doubt, const Json& mapping) {
    for (auto it = doubt.records.begin(); it != doubt.records.end(); ++it) {
        const EntityDef& e = entity(it.key());
        QSet<QString> left;
        for (const QString& key : std::as_const(it.value()))
            if (!store.value(e.table, e.keyField(), key, e.keyField()).isNull())
                left.insert(key);
        it.value() = left;
    }
    if (!doubt.serverKeys || !mapping.is_object())
        return;
    for (auto table = mapping.begin(); table != mapping.end(); ++table) {
        if (!table->is_object())
            continue;
        QSet<QString>& given = (*doubt.serverKeys)[QString::fromStdString(table.key())];
        for (auto pair = table->begin(); pair != table->end(); ++pair)
            if (const QString key = JsonRead::textForm(pair.value()).trimmed().toUpper(); !key.isEmpty())
                given.insert(key);
    }
}

UploadDoubt::Matches UploadDoubt::matches(ChamaStore& store, const Json& document) {
    Matches mapped;
    const Doubt doubt = load(store);
    if (doubt.isEmpty() || !doubt.serverKeys)
        return mapped;
    const Json& records = Exchange::checkedRecords(document);
    for (const EntityDef& e : entities()) {
        const QSet<QString> inDoubt = doubt.records.value(e.table);
        if (inDoubt.isEmpty())
            continue;
        // References of later kinds read through what earlier kinds matched.
        settleKind(e, storedOf(store, e), Exchange::recordsOf(records, e), inDoubt,
                   doubt.serverKeys->value(e.table), mapped);
    }
    return mapped;
}

int UploadDoubt::settle(ChamaStore& store, const Json& document, Copy copy) {
    const Json& records = Exchange::checkedRecords(document);
    Doubt doubt = load(store);
    if (doubt.isEmpty())
        return 0;
    StoreTransaction transaction(store);
    Matches mapped;
    int settledCount = 0;
    if (doubt.serverKeys)
        for (const EntityDef& e : entities()) {
            QSet<QString>& inDoubt = doubt.records[e.table];
            if (inDoubt.isEmpty())
                continue;
            QSet<QString>& before = (*doubt.serverKeys)[e.table];
            // Read after the kinds before it were renamed, so its references already name their keys.
            const std::vector<Stored> here = storedOf(store, e);
            const QList<TakenCopy> taken =
                settleKind(e, here, Exchange::recordsOf(records, e), inDoubt, before, mapped);
            for (const TakenCopy& t : taken) {
                if (t.stored) {
                    // Its copy came down beside it: one of the two goes, the one less far along;
                    // what referred to the device's record refers to the copy's key.
                    const Stored& mine = here[t.mine];
                    const Stored& theirs = here[*t.stored];
                    if (Exchange::rank(e.table, mine.record) > Exchange::rank(e.table, theirs.record))
                        store.remove(e.table, e.keyField(), theirs.keyText);
                    else
                        store.remove(e.table, e.keyField(), mine.keyText);
                }
                store.renameKey(e.table, t.deviceKey, t.copyKey);
                inDoubt.remove(t.deviceKey.toUpper());
                // Taken once: never the copy of another record.
                before.insert(t.copyKey.toUpper());
            }
            settledCount += int(taken.size());
        }
    if (copy == Copy::Whole)
        doubt = Doubt();
    if (settledCount > 0 || copy == Copy::Whole)
        save(store, doubt);
    transaction.commit();
    return settledCount;
}

} // namespace vorimo
