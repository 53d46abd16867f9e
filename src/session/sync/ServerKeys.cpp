#include "session/sync/ServerKeys.h"

#include "data/exchange/Exchange.h"
#include "data/store/EntityDef.h"
#include "data/util/JsonRead.h"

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

// Why the pair may not be applied, or an empty text when it may.
QString refusal(ChamaStore& store, const EntityDef& entity, const QString& deviceKey, const QString& key) {
    if (!Exchange::isAppKey(deviceKey))
        return QStringLiteral("it is not a key made on this phone");
    if (!holds(store, entity, deviceKey))
        return QStringLiteral("no such record is on this phone");
    if (key.isEmpty())
        return QStringLiteral("the server gave no key");
    if (holds(store, entity, key))
        return key + QStringLiteral(" is already taken on this phone");
    return {};
}

} // namespace

ServerKeysResult ServerKeys::apply(ChamaStore& store, const Json& mapping) {
    ServerKeysResult result;
    if (!mapping.is_object())
        return result;
    for (auto table = mapping.begin(); table != mapping.end(); ++table) {
        const QString tableName = QString::fromStdString(table.key());
        const EntityDef* entity = findEntity(tableName);
        if (!table.value().is_object()) {
            result.problems.append((entity ? entity->label : tableName) +
                                   QStringLiteral(": the server's keys could not be read"));
            continue;
        }
        for (auto pair = table.value().begin(); pair != table.value().end(); ++pair) {
            const QString deviceKey = QString::fromStdString(pair.key());
            if (!entity) {
                result.problems.append(
                    skipped(tableName, deviceKey, QStringLiteral("no such record kind is on this phone")));
                continue;
            }
            const QString serverKey = serverKeyText(pair.value());
            const QString reason = refusal(store, *entity, deviceKey, serverKey);
            if (!reason.isEmpty()) {
                result.problems.append(skipped(entity->label, deviceKey, reason));
                continue;
            }
            store.renameKey(entity->table, deviceKey, serverKey);
            ++result.renamed;
        }
    }
    return result;
}

} // namespace vorimo
