#include "data/exchange/UploadDoubt.h"

#include "data/exchange/Exchange.h"
#include "data/store/EntityDef.h"
#include "data/util/JsonParse.h"
#include "data/util/JsonRead.h"
#include "data/util/Money.h"

#include <QList>

#include <algorithm>
#include <cmath>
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

// Whether the two records are one record under two keys: every field `mine` carries is the same
// in `theirs`, its key aside, references read through the keys mapped so far. Where one side has
// moved the record further along, the values that move it forward may differ.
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
        if (a.is_null())
            continue;
        if (b.is_null())
            return false;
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

// What one kind's records settle: pairs of a device key and the other copy's key, as stored.
struct Settled {
    QList<std::pair<QString, QString>> taken; // a record in doubt and the copy that is its own
    QList<std::pair<QString, QString>> twins; // a device-made record and its stored twin
};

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

// A record's group: its reference upper-cased, read through the keys mapped so far; none when the
// record names none (a device record then meets every record).
std::optional<QString> groupOf(const char* column, const Json& rec, const UploadDoubt::Matches& mapped) {
    if (!column)
        return QString();
    const Json value = rec.value(column, Json());
    if (value.is_null())
        return std::nullopt;
    const QString text = JsonRead::textForm(value).trimmed().toUpper();
    return mapped.value(QString::fromLatin1(referredTable(column))).value(text, text);
}

// Places in a list of records, by group; records without a reference under the empty text.
class Groups {
public:
    Groups(const char* column, const UploadDoubt::Matches& mapped)
        : m_column(column)
        , m_mapped(mapped) {}
    void add(const Json& rec, std::size_t place) {
        m_places[groupOf(m_column, rec, m_mapped).value_or(QString())].push_back(place);
        m_all.push_back(place);
    }
    // The places a device record may match, in order.
    const std::vector<std::size_t>& placesFor(const Json& mine) const {
        static const std::vector<std::size_t> none;
        const std::optional<QString> group = groupOf(m_column, mine, m_mapped);
        if (!group)
            return m_all;
        const auto it = m_places.constFind(*group);
        return it == m_places.constEnd() ? none : *it;
    }

private:
    const char* m_column;
    const UploadDoubt::Matches& m_mapped;
    QHash<QString, std::vector<std::size_t>> m_places;
    std::vector<std::size_t> m_all;
};

Settled settleKind(const EntityDef& e, const std::vector<Stored>& here, const QList<Json>& there,
                   const QSet<QString>& doubt, bool mergeTwins, UploadDoubt::Matches& mapped) {
    Settled out;
    QSet<QString> hereKeys;
    for (const Stored& s : here)
        hereKeys.insert(s.key);
    const char* grouping = groupingColumn(e);
    // The other side's records the device lacks, each one the copy of at most one record.
    struct Candidate {
        const Json* record;
        QString keyText;
        bool used = false;
    };
    std::vector<Candidate> candidates;
    Groups candidateGroups(grouping, mapped);
    QSet<QString> thereKeys;
    for (const Json& rec : there) {
        const std::optional<QString> key = Exchange::keyOf(e, rec);
        if (!key)
            continue;
        thereKeys.insert(*key);
        if (!hereKeys.contains(*key)) {
            candidateGroups.add(rec, candidates.size());
            candidates.push_back({&rec, keyTextOf(e, rec)});
        }
    }
    QHash<QString, QString>& kindMap = mapped[e.table];
    QSet<QString> settled;
    if (!doubt.isEmpty())
        for (const Stored& mine : here) {
            if (!doubt.contains(mine.key))
                continue;
            for (const std::size_t place : candidateGroups.placesFor(mine.record)) {
                Candidate& c = candidates[place];
                if (c.used || !agrees(e, mine.record, *c.record, mapped))
                    continue;
                c.used = true;
                out.taken.append({mine.keyText, c.keyText});
                kindMap.insert(mine.key, c.keyText.toUpper());
                settled.insert(mine.key);
                break;
            }
        }
    if (!mergeTwins)
        return out;
    // A copy stored beside its own device-made record came down after that record was made: it
    // stands later in the store.
    Groups twinGroups(grouping, mapped);
    for (std::size_t j = 0; j < here.size(); ++j)
        if (!Exchange::isAppKey(here[j].key) && thereKeys.contains(here[j].key))
            twinGroups.add(here[j].record, j);
    std::vector<bool> twinned(here.size(), false);
    for (std::size_t i = 0; i < here.size(); ++i) {
        const Stored& mine = here[i];
        if (!Exchange::isAppKey(mine.key) || settled.contains(mine.key))
            continue;
        for (const std::size_t j : twinGroups.placesFor(mine.record)) {
            if (j < i || twinned[j] || !agrees(e, mine.record, here[j].record, mapped))
                continue;
            twinned[j] = true;
            out.twins.append({mine.keyText, here[j].keyText});
            kindMap.insert(mine.key, here[j].key);
            break;
        }
    }
    return out;
}

} // namespace

UploadDoubt::Keys UploadDoubt::load(ChamaStore& store) {
    Keys keys;
    const std::optional<QString> text = store.meta(kMetaKey);
    if (!text)
        return keys;
    const std::optional<Json> saved = JsonParse::tryParse(*text);
    if (!saved || !saved->is_object())
        return keys;
    for (auto it = saved->begin(); it != saved->end(); ++it) {
        if (!it.value().is_array())
            continue;
        QSet<QString>& set = keys[QString::fromStdString(it.key())];
        for (const Json& key : it.value())
            if (const std::optional<QString> k = Exchange::normalizedKey(key))
                set.insert(*k);
    }
    return keys;
}

void UploadDoubt::save(ChamaStore& store, const Keys& keys) {
    Json out = Json::object();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        QStringList sorted(it.value().begin(), it.value().end());
        sorted.sort();
        Json list = Json::array();
        for (const QString& key : sorted)
            list.push_back(key.toStdString());
        out[it.key().toStdString()] = std::move(list);
    }
    store.setMeta(kMetaKey, QString::fromStdString(out.dump()));
}

UploadDoubt::Keys UploadDoubt::appKeysOf(const Json& upload) {
    Keys keys;
    const Json& records = Exchange::checkedRecords(upload);
    for (const EntityDef& e : entities())
        for (const Json& rec : Exchange::recordsOf(records, e))
            if (const std::optional<QString> key = Exchange::keyOf(e, rec); key && Exchange::isAppKey(*key))
                keys[e.table].insert(*key);
    return keys;
}

UploadDoubt::Matches UploadDoubt::matches(ChamaStore& store, const Json& document) {
    Matches mapped;
    const Keys doubt = load(store);
    if (doubt.isEmpty())
        return mapped;
    const Json& records = Exchange::checkedRecords(document);
    for (const EntityDef& e : entities()) {
        const QSet<QString> inDoubt = doubt.value(e.table);
        if (inDoubt.isEmpty())
            continue;
        // References of later kinds read through what earlier kinds matched.
        settleKind(e, storedOf(store, e), Exchange::recordsOf(records, e), inDoubt, false, mapped);
    }
    return mapped;
}

int UploadDoubt::settle(ChamaStore& store, const Json& document, Copy copy) {
    const Json& records = Exchange::checkedRecords(document);
    Keys doubt = load(store);
    const bool whole = copy == Copy::Whole;
    if (doubt.isEmpty() && !whole)
        return 0;
    StoreTransaction transaction(store);
    Matches mapped;
    int settledCount = 0;
    bool changed = false;
    for (const EntityDef& e : entities()) {
        QSet<QString>& inDoubt = doubt[e.table];
        if (inDoubt.isEmpty() && !whole)
            continue;
        // Read after the kinds before it were renamed, so its references already name their keys.
        const Settled s =
            settleKind(e, storedOf(store, e), Exchange::recordsOf(records, e), inDoubt, whole, mapped);
        for (const auto& [deviceKey, copyKey] : s.taken) {
            store.renameKey(e.table, deviceKey, copyKey);
            inDoubt.remove(deviceKey.toUpper());
            changed = true;
        }
        for (const auto& [deviceKey, twinKey] : s.twins) {
            // The device's record goes; what referred to it now refers to its twin.
            store.remove(e.table, e.keyField(), deviceKey);
            store.renameKey(e.table, deviceKey, twinKey);
        }
        settledCount += int(s.taken.size() + s.twins.size());
    }
    if (whole) {
        changed = changed || std::any_of(doubt.begin(), doubt.end(),
                                         [](const QSet<QString>& k) { return !k.isEmpty(); });
        doubt.clear();
    }
    if (changed)
        save(store, doubt);
    transaction.commit();
    return settledCount;
}

} // namespace vorimo
