#include "data/exchange/UploadDoubt.h"

#include "data/exchange/DoubtNotice.h"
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
#include <string_view>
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

// A reference upper-cased, read through the keys mapped so far.
QString mappedReference(const char* table, const Json& value, const UploadDoubt::Matches& mapped) {
    const QString text = JsonRead::textForm(value).trimmed().toUpper();
    return mapped.value(QString::fromLatin1(table)).value(text, text);
}

// Whether two records hold the same fields, the key aside, references read through the keys
// mapped so far; the values that move a record forward are passed over when `skipForward`.
bool fieldsAgree(const EntityDef& e, const Json& a, const Json& b, bool skipForward,
                 const UploadDoubt::Matches& mapped) {
    std::set<std::string> moved;
    if (skipForward) {
        const Json forward = Exchange::forwardValues(e.table, Json::object());
        for (auto it = forward.begin(); it != forward.end(); ++it)
            moved.insert(it.key());
    }
    for (qsizetype i = 1; i < e.columns.size(); ++i) { // the key column first
        const EntityColumn& c = e.columns[i];
        const std::string name = c.name.toStdString();
        if (moved.count(name))
            continue;
        const Json x = a.value(name, Json());
        const Json y = b.value(name, Json());
        // A field left empty on the device is a value too: a record without notes is not one
        // with notes.
        if (isEmptyValue(x) || isEmptyValue(y)) {
            if (isEmptyValue(x) != isEmptyValue(y))
                return false;
            continue;
        }
        if (const char* table = referredTable(name)) {
            if (mappedReference(table, x, mapped) != mappedReference(table, y, mapped))
                return false;
            continue;
        }
        if (c.kind == ColumnKind::Real && x.is_number() && y.is_number()) {
            if (std::fabs(x.get<double>() - y.get<double>()) > amounts::kTolerance)
                return false;
            continue;
        }
        if (x != y)
            return false;
    }
    return true;
}

// Whether the other side's record may be the copy of what went up: the same record, or the same
// moved further along there. A record behind what went up is another record.
bool agrees(const EntityDef& e, const Json& sent, const Json& theirs, const UploadDoubt::Matches& mapped) {
    const double mine = Exchange::rank(e.table, sent);
    const double other = Exchange::rank(e.table, theirs);
    return other >= mine && fieldsAgree(e, sent, theirs, other > mine, mapped);
}

// Whether the device's record is still what went up, or only moved further along since: a record
// changed otherwise can no longer be told for the server's copy.
bool keptAsSent(const EntityDef& e, const Json& sent, const Json& now, const UploadDoubt::Matches& mapped) {
    const double then = Exchange::rank(e.table, sent);
    const double later = Exchange::rank(e.table, now);
    return later >= then && fieldsAgree(e, sent, now, later > then, mapped);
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
    const Json* copy;                  // the copy, as the other side holds it
};

// A record in doubt left unsettled although records of the other side agree with it.
struct UntoldLookAlike {
    std::size_t mine;
    const Json* sent;      // what went up (or the record as it is now)
    QStringList theirKeys; // as the other side holds them
};

struct KindSettled {
    QList<TakenCopy> taken;
    QList<UntoldLookAlike> untold;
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

// What the other side settles of one kind's records in doubt. `sent` holds what went up, where the
// doubt kept it. Without the server's keys of the upload's time (`serverBefore` none) nothing is
// taken: every record of the other side may be an older look-alike, and only the ones that agree
// are told.
KindSettled settleKind(const EntityDef& e, const std::vector<Stored>& here, const QList<Json>& there,
                       const QSet<QString>& doubt, const QHash<QString, Json>& sent,
                       const std::optional<QSet<QString>>& serverBefore, UploadDoubt::Matches& mapped) {
    KindSettled out;
    const char* grouping = groupingColumn(e);
    QHash<QString, std::size_t> placeOfKey;
    std::map<QString, DoubtGroup> groups; // in key order, so what is taken does not depend on hashing
    std::vector<const Json*> asSent(here.size(), nullptr);
    for (std::size_t i = 0; i < here.size(); ++i) {
        placeOfKey.insert(here[i].key, i);
        if (!doubt.contains(here[i].key))
            continue;
        const auto kept = sent.constFind(here[i].key);
        asSent[i] = kept == sent.constEnd() ? &here[i].record : &kept.value();
        groups[groupOf(grouping, *asSent[i], mapped)].mine.push_back(i);
    }
    if (groups.empty())
        return out;
    // A copy is a record the server did not hold when the upload went; a key made on a device is
    // no server's.
    QSet<QString> seen;
    for (const Json& rec : there) {
        const std::optional<QString> key = Exchange::keyOf(e, rec);
        if (!key || (serverBefore && serverBefore->contains(*key)) || doubt.contains(*key) ||
            Exchange::isAppKey(*key) || seen.contains(*key))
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
        std::vector<bool> unchanged(group.mine.size(), true);
        for (std::size_t i = 0; i < group.mine.size(); ++i) {
            const std::size_t place = group.mine[i];
            unchanged[i] = asSent[place] == &here[place].record ||
                           keptAsSent(e, *asSent[place], here[place].record, mapped);
            for (std::size_t j = 0; j < candidates; ++j)
                if (agrees(e, *asSent[place], *group.theirs[j].record, mapped)) {
                    agreeing[i].push_back(j);
                    ++agreeingRecords[j];
                }
        }
        std::vector<bool> used(candidates, false);
        for (std::size_t i = 0; i < group.mine.size(); ++i) {
            const std::vector<std::size_t>& mineAgree = agreeing[i];
            if (mineAgree.empty())
                continue;
            const std::size_t place = group.mine[i];
            // Two records alike sent together are stored as two copies; one record meeting more
            // records like it than the upload held has no copy it can tell.
            const bool told = !serverBefore || !unchanged[i] ||
                              std::any_of(mineAgree.begin(), mineAgree.end(), [&](std::size_t j) {
                                  return agreeingRecords[j] < mineAgree.size();
                              });
            bool taken = false;
            for (const std::size_t j : mineAgree) {
                if (told || used[j])
                    continue;
                used[j] = true;
                const Stored& mine = here[place];
                out.taken.append({place, mine.keyText, group.theirs[j].keyText, group.theirs[j].stored,
                                  group.theirs[j].record});
                kindMap.insert(mine.key, group.theirs[j].keyText.toUpper());
                taken = true;
                break;
            }
            if (taken)
                continue;
            UntoldLookAlike untold{place, asSent[place], {}};
            for (const std::size_t j : mineAgree)
                untold.theirKeys.append(group.theirs[j].keyText.toUpper());
            out.untold.append(std::move(untold));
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

// What went up, per table, by device key.
UploadDoubt::ByKey<Json> sentFrom(const Json& object) {
    UploadDoubt::ByKey<Json> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const EntityDef* e = findEntity(QString::fromStdString(it.key()));
        if (!e || !it.value().is_array())
            continue;
        QHash<QString, Json>& kind = out[e->table];
        for (const Json& rec : it.value())
            if (rec.is_object())
                if (const std::optional<QString> key = Exchange::keyOf(*e, rec))
                    kind.insert(*key, Exchange::record(*e, rec));
    }
    return out;
}

UploadDoubt::ByKey<QString> textsFrom(const Json& object) {
    UploadDoubt::ByKey<QString> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().is_object())
            continue;
        QHash<QString, QString>& kind = out[QString::fromStdString(it.key())];
        for (auto text = it.value().begin(); text != it.value().end(); ++text)
            if (text.value().is_string())
                kind.insert(QString::fromStdString(text.key()).trimmed().toUpper(),
                            QString::fromStdString(text.value().get<std::string>()));
    }
    return out;
}

// Keeps only the entries of keys still in doubt.
template <typename T> void keepInDoubt(UploadDoubt::ByKey<T>& byKey, const UploadDoubt::Keys& records) {
    for (auto it = byKey.begin(); it != byKey.end();) {
        const QSet<QString> keys = records.value(it.key());
        for (auto entry = it.value().begin(); entry != it.value().end();)
            entry = keys.contains(entry.key()) ? std::next(entry) : it.value().erase(entry);
        it = it.value().isEmpty() ? byKey.erase(it) : std::next(it);
    }
}

// References in what went up to records the answer gave keys carry those keys, as the store's do.
void carryGivenKeys(UploadDoubt::ByKey<Json>& sent, const Json& mapping) {
    for (auto kind = sent.begin(); kind != sent.end(); ++kind)
        for (Json& rec : kind.value())
            for (const char* column : {"memberNumber", "loanCode"}) {
                const auto value = rec.find(column);
                const auto given = mapping.find(referredTable(column));
                if (value == rec.end() || isEmptyValue(*value) || given == mapping.end() ||
                    !given->is_object() ||
                    (kind.key() == QLatin1String("members") && std::string_view(column) == "memberNumber"))
                    continue;
                const QString key = JsonRead::textForm(*value).trimmed().toUpper();
                for (auto pair = given->begin(); pair != given->end(); ++pair)
                    if (QString::fromStdString(pair.key()).trimmed().toUpper() == key &&
                        (pair.value().is_string() || pair.value().is_number()))
                        *value = JsonRead::textForm(pair.value()).trimmed().toStdString();
            }
}

QString currencyOf(ChamaStore& store) {
    return store.meta(QStringLiteral("currency")).value_or(QStringLiteral("KES"));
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
    if (const auto sent = saved->find("sent"); sent != saved->end() && sent->is_object())
        doubt.sent = sentFrom(*sent);
    if (const auto again = saved->find("sentAgain"); again != saved->end() && again->is_object())
        doubt.sentAgain = textsFrom(*again);
    if (const auto notices = saved->find("notices"); notices != saved->end() && notices->is_array())
        for (const Json& notice : *notices)
            if (notice.is_string())
                doubt.notices.append(QString::fromStdString(notice.get<std::string>()));
    return doubt;
}

void UploadDoubt::save(ChamaStore& store, const Doubt& doubt) {
    Json out = Json::object();
    // Always a "records" object, so that no later reading takes the rest for the oldest form.
    out["records"] = Json::object();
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
        Json sent = Json::object();
        for (auto kind = doubt.sent.begin(); kind != doubt.sent.end(); ++kind) {
            const QSet<QString> inDoubt = doubt.records.value(kind.key());
            QStringList keys;
            for (auto it = kind.value().begin(); it != kind.value().end(); ++it)
                if (inDoubt.contains(it.key()))
                    keys.append(it.key());
            if (keys.isEmpty())
                continue;
            keys.sort();
            Json list = Json::array();
            for (const QString& key : keys)
                list.push_back(kind.value().value(key));
            sent[kind.key().toStdString()] = std::move(list);
        }
        if (!sent.empty())
            out["sent"] = std::move(sent);
    }
    Json again = Json::object();
    for (auto kind = doubt.sentAgain.begin(); kind != doubt.sentAgain.end(); ++kind)
        for (auto it = kind.value().begin(); it != kind.value().end(); ++it)
            again[kind.key().toStdString()][it.key().toStdString()] = it.value().toStdString();
    if (!again.empty())
        out["sentAgain"] = std::move(again);
    if (!doubt.notices.isEmpty()) {
        Json notices = Json::array();
        for (const QString& notice : doubt.notices)
            notices.push_back(notice.toStdString());
        out["notices"] = std::move(notices);
    }
    store.setMeta(kMetaKey, QString::fromStdString(out.dump()));
}

UploadDoubt::Doubt UploadDoubt::ofUpload(const Json& upload, const Json& serverDocument,
                                         const Doubt& earlier) {
    Doubt doubt;
    Keys serverKeys;
    const Json& records = Exchange::checkedRecords(upload);
    const Json& server = Exchange::checkedRecords(serverDocument);
    for (const EntityDef& e : entities()) {
        QSet<QString> mine;
        for (const Json& rec : Exchange::recordsOf(records, e))
            if (const std::optional<QString> key = Exchange::keyOf(e, rec); key && Exchange::isAppKey(*key)) {
                mine.insert(*key);
                doubt.sent[e.table].insert(*key, rec);
            }
        if (mine.isEmpty())
            continue;
        QSet<QString>& theirs = serverKeys[e.table];
        for (const Json& rec : Exchange::recordsOf(server, e))
            if (const std::optional<QString> key = Exchange::keyOf(e, rec))
                theirs.insert(*key);
        doubt.records.insert(e.table, std::move(mine));
    }
    doubt.serverKeys = std::move(serverKeys);
    doubt.notices = earlier.notices;
    doubt.sentAgain = earlier.sentAgain;
    keepInDoubt(doubt.sentAgain, doubt.records);
    return doubt;
}

void UploadDoubt::answered(ChamaStore& store, Doubt& doubt, const Json& mapping) {
    // A record sent again that the answer gave a key the server held before is the server's
    // record it looked like: the server knew it. One given a new key was stored anew: told.
    if (mapping.is_object())
        for (auto table = mapping.begin(); table != mapping.end(); ++table) {
            const QString name = QString::fromStdString(table.key());
            if (!table->is_object() || !doubt.sentAgain.contains(name))
                continue;
            QHash<QString, QString>& pending = doubt.sentAgain[name];
            const QSet<QString> heldBefore =
                doubt.serverKeys ? doubt.serverKeys->value(name) : QSet<QString>();
            for (auto pair = table->begin(); pair != table->end(); ++pair) {
                const QString deviceKey = QString::fromStdString(pair.key()).trimmed().toUpper();
                const auto text = pending.constFind(deviceKey);
                if (text == pending.constEnd())
                    continue;
                if (!heldBefore.contains(JsonRead::textForm(pair.value()).trimmed().toUpper()))
                    doubt.notices.append(text.value());
                pending.erase(text);
            }
        }
    for (auto it = doubt.records.begin(); it != doubt.records.end(); ++it) {
        const EntityDef& e = entity(it.key());
        QSet<QString> left;
        for (const QString& key : std::as_const(it.value()))
            if (!store.value(e.table, e.keyField(), key, e.keyField()).isNull())
                left.insert(key);
        it.value() = left;
    }
    keepInDoubt(doubt.sent, doubt.records);
    keepInDoubt(doubt.sentAgain, doubt.records);
    if (mapping.is_object())
        carryGivenKeys(doubt.sent, mapping);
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

QStringList UploadDoubt::takeNotices(ChamaStore& store) {
    Doubt doubt = load(store);
    if (doubt.notices.isEmpty())
        return {};
    QStringList notices = std::exchange(doubt.notices, {});
    save(store, doubt);
    return notices;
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
        const QList<Json> there = Exchange::recordsOf(records, e);
        settleKind(e, storedOf(store, e), there, inDoubt, doubt.sent.value(e.table),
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
    const QString currency = currencyOf(store);
    Matches mapped;
    int settledCount = 0;
    for (const EntityDef& e : entities()) {
        QSet<QString>& inDoubt = doubt.records[e.table];
        if (inDoubt.isEmpty())
            continue;
        std::optional<QSet<QString>> before;
        if (doubt.serverKeys)
            before = doubt.serverKeys->value(e.table);
        // Read after the kinds before it were renamed, so its references already name their keys.
        const std::vector<Stored> here = storedOf(store, e);
        const QList<Json> there = Exchange::recordsOf(records, e);
        const KindSettled settled =
            settleKind(e, here, there, inDoubt, doubt.sent.value(e.table), before, mapped);
        QHash<QString, QString>& again = doubt.sentAgain[e.table];
        for (const TakenCopy& t : settled.taken) {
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
            const QString deviceKey = t.deviceKey.toUpper();
            inDoubt.remove(deviceKey);
            doubt.sent[e.table].remove(deviceKey);
            // Taken on content alone: told. A record sent again before is told as that.
            const QString sentAgain = again.take(deviceKey);
            doubt.notices.append(sentAgain.isEmpty() ? DoubtNotice::taken(e.table, *t.copy, currency)
                                                     : sentAgain);
            // Taken once: never the copy of another record.
            if (doubt.serverKeys)
                (*doubt.serverKeys)[e.table].insert(t.copyKey.toUpper());
        }
        settledCount += int(settled.taken.size());
        // The whole server leaves these to be sent again: the user hears of them unless the
        // server's answer shows it knew them.
        if (copy == Copy::Whole)
            for (const UntoldLookAlike& u : settled.untold) {
                const QString deviceKey = here[u.mine].key;
                if (!again.contains(deviceKey))
                    again.insert(deviceKey, DoubtNotice::sentAgain(e.table, *u.sent, u.theirKeys, currency));
            }
        if (again.isEmpty())
            doubt.sentAgain.remove(e.table);
    }
    if (copy == Copy::Whole) {
        doubt.records.clear();
        doubt.serverKeys.reset();
        doubt.sent.clear();
    }
    if (settledCount > 0 || copy == Copy::Whole)
        save(store, doubt);
    transaction.commit();
    return settledCount;
}

} // namespace vorimo
