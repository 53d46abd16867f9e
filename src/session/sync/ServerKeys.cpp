#include "session/sync/ServerKeys.h"

#include "data/exchange/Exchange.h"
#include "data/store/EntityDef.h"
#include "data/util/JsonRead.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

namespace vorimo {
namespace {

QString skipped(const QString& label, const QString& deviceKey, const QString& reason) {
    return label + QStringLiteral(": the server's key for ") + deviceKey +
           QStringLiteral(" was not applied \u2014 ") + reason;
}

bool holds(ChamaStore& store, const EntityDef& entity, const QString& key) {
    return !store.value(entity.table, entity.keyField(), key, entity.keyField()).isNull();
}

// The server's key as text: a text trimmed, a number in its text form (123 is the key "123").
// Null, flags, lists and objects name no key.
QString serverKeyText(const Json& serverKey) {
    if (!serverKey.is_string() && !serverKey.is_number())
        return {};
    return JsonRead::textForm(serverKey).trimmed();
}

// Why the pair may not be applied, or an empty text when it may. `givenNow` holds the keys this
// answer already gave to records made here (upper-cased).
QString refusal(ChamaStore& store, const EntityDef& entity, const QString& deviceKey, const QString& key,
                const QSet<QString>& givenNow) {
    if (!Exchange::isAppKey(deviceKey))
        return QStringLiteral("it is not a key made on this phone");
    if (!holds(store, entity, deviceKey))
        return QStringLiteral("no such record is on this phone");
    if (key.isEmpty())
        return QStringLiteral("the server gave no key");
    // A key held by a record that came from the server is the server's word that the two are one
    // record (it knew the upload again); one held by another record made here is not.
    if (holds(store, entity, key) && (Exchange::isAppKey(key) || givenNow.contains(key.toUpper())))
        return key + QStringLiteral(" is already taken on this phone");
    return {};
}

// The stored record of a key, typed.
std::optional<Json> storedRecord(ChamaStore& store, const EntityDef& entity, const QString& key) {
    const QString wanted = key.trimmed().toUpper();
    std::optional<Json> found;
    Exchange::scanRecords(store, entity, [&](Json& rec, const RowCursor&) {
        if (!found && Exchange::keyOf(entity, rec) == wanted)
            found = std::move(rec);
    });
    return found;
}

// The device's record and the server's record it already holds are one: the device's row goes,
// what referred to it refers to the server's key, and the server's row takes the device's forward
// values where the device's record is further along.
void mergeIntoHeld(ChamaStore& store, const EntityDef& entity, const QString& deviceKey, const QString& key) {
    StoreTransaction transaction(store);
    const std::optional<Json> mine = storedRecord(store, entity, deviceKey);
    const std::optional<Json> theirs = storedRecord(store, entity, key);
    if (mine && theirs && Exchange::rank(entity.table, *mine) > Exchange::rank(entity.table, *theirs)) {
        const Json forward = Exchange::forwardValues(entity.table, *mine);
        Row values;
        for (auto it = forward.begin(); it != forward.end(); ++it)
            values.insert(QString::fromStdString(it.key()), storedValue(it.value()));
        store.update(entity.table, entity.keyField(), key, values);
    }
    store.remove(entity.table, entity.keyField(), deviceKey);
    // The row is gone; only the references move.
    store.renameKey(entity.table, deviceKey, key);
    transaction.commit();
}

} // namespace

ServerKeysResult ServerKeys::apply(ChamaStore& store, const Json& mapping) {
    ServerKeysResult result;
    if (!mapping.is_object())
        return result;
    QHash<QString, QSet<QString>> given; // per table, the keys given to records made here
    for (auto table = mapping.begin(); table != mapping.end(); ++table) {
        const QString tableName = QString::fromStdString(table.key());
        const EntityDef* entity = findEntity(tableName);
        if (!table.value().is_object()) {
            result.problems.append((entity ? entity->label : tableName) +
                                   QStringLiteral(": the server's keys could not be read"));
            continue;
        }
        QSet<QString>& givenNow = given[tableName];
        for (auto pair = table.value().begin(); pair != table.value().end(); ++pair) {
            const QString deviceKey = QString::fromStdString(pair.key());
            if (!entity) {
                result.problems.append(
                    skipped(tableName, deviceKey, QStringLiteral("no such record kind is on this phone")));
                continue;
            }
            const QString serverKey = serverKeyText(pair.value());
            const QString reason = refusal(store, *entity, deviceKey, serverKey, givenNow);
            if (!reason.isEmpty()) {
                result.problems.append(skipped(entity->label, deviceKey, reason));
                continue;
            }
            if (holds(store, *entity, serverKey))
                mergeIntoHeld(store, *entity, deviceKey, serverKey);
            else
                store.renameKey(entity->table, deviceKey, serverKey);
            givenNow.insert(serverKey.toUpper());
            ++result.renamed;
        }
    }
    return result;
}

} // namespace vorimo
