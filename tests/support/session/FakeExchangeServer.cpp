/*
 * Plays the server's side of exporting and importing one group's records, held in memory per
 * table. The constructor hooks two handlers into a FakeApiServer; from then on an export
 * serialises the store, and an import merges the uploaded records into it and answers with counts,
 * errors and a mapping from device keys to server keys. Tests fill or read the same store directly
 * through put(), makeLookAlike() and find(). Faults armed beforehand are applied inside the
 * handlers, and where they sit there decides whether the store has already changed when the answer
 * is spoilt.
 */
#include "support/session/FakeExchangeServer.h"

#include "data/exchange/Exchange.h"
#include "data/store/EntityDef.h"
#include "data/util/JsonRead.h"

#include <QHash>

namespace vorimo::test {
namespace {

// Keys given in one import, by their upper-cased device key.
using KeyMap = QHash<QString, QString>;

// Rewrites one reference column in place when its trimmed, upper-cased text is a key in the map:
// with APP-1 mapped to M101, " app-1" becomes "M101". A missing column, a value that is not a
// string or an unmapped key is left untouched.
void carry(Json& record, const char* column, const KeyMap& keys) {
    const auto it = record.find(column);
    if (it == record.end() || !it->is_string())
        return;
    const QString key = QString::fromStdString(it->get<std::string>()).trimmed().toUpper();
    if (keys.contains(key))
        *it = keys.value(key).toStdString();
}

} // namespace

FakeExchangeServer::FakeExchangeServer(FakeApiServer& server, QString tenant)
    : m_tenant(std::move(tenant)) {
    // Both handlers capture `this`, so this object has to stay alive, at the same address, for as
    // long as the server may still receive requests.
    server.on("GET", QStringLiteral("/v1/exchange/export"),
              [this](const RecordedRequest& request) { return answerExport(request); });
    server.on("POST", QStringLiteral("/v1/exchange/import"),
              [this](const RecordedRequest& request) { return answerImport(request); });
}

void FakeExchangeServer::put(const QString& table, const Json& record) {
    const EntityDef& e = entity(table);
    const Json typed = Exchange::record(e, record);
    const std::optional<QString> key = Exchange::keyOf(e, typed);
    QList<Json>& list = m_records[table];
    // A replaced record keeps its position in the list. A record without a key matches nothing and
    // is appended each time.
    for (Json& stored : list)
        if (key && Exchange::keyOf(e, stored) == key) {
            stored = typed;
            return;
        }
    list.append(typed);
}

QString FakeExchangeServer::makeLookAlike(const QString& table, const Json& like, const Json& changes) {
    const EntityDef& e = entity(table);
    Json record = Exchange::record(e, like);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record[it.key()] = it.value();
    // The key is written after the changes, so a key field among them cannot override the one
    // issued here.
    const QString key = nextKey(table);
    record[e.keyField().toStdString()] = key.toStdString();
    m_records[table].append(record);
    return key;
}

std::optional<Json> FakeExchangeServer::find(const QString& table, const QString& key) const {
    const EntityDef& e = entity(table);
    // The wanted key is trimmed and upper-cased before comparing, so " m101" finds a record whose
    // key reads "M101".
    const QString wanted = key.trimmed().toUpper();
    for (const Json& stored : m_records.value(table))
        if (Exchange::keyOf(e, stored) == wanted)
            return stored;
    return std::nullopt;
}

QList<Json> FakeExchangeServer::records(const QString& table) const {
    return m_records.value(table);
}

Json FakeExchangeServer::document() const {
    Json records = Json::object();
    // Walks the known kinds rather than the stored tables, so a kind without records still
    // appears, as an empty array.
    for (const EntityDef& e : entities()) {
        Json list = Json::array();
        for (const Json& record : m_records.value(e.table))
            list.push_back(record);
        records[e.table.toStdString()] = std::move(list);
    }
    Json doc = Json::object();
    doc["format"] = Exchange::kFormat.toStdString();
    doc["version"] = Exchange::kVersion;
    doc["tenant"] = m_tenant.toStdString();
    doc["source"] = "server";
    // A fixed time keeps two exports of an unchanged store identical.
    doc["exportedAt"] = "2025-06-15T10:00:00";
    doc["records"] = std::move(records);
    return doc;
}

bool FakeExchangeServer::authorised(const RecordedRequest& request) const {
    return !m_token || request.header("Authorization") == QByteArray("Bearer ") + m_token->toUtf8();
}

QString FakeExchangeServer::nextKey(const QString& table) {
    // The counter starts at 0 for each table and is raised after use: the first key gets 101, the
    // second 102.
    const int number = 101 + m_issued[table]++;
    return entity(table).prefix + QString::number(number);
}

FakeReply FakeExchangeServer::faulty(const FakeReply& answer, Fault fault) {
    switch (fault) {
    case Fault::Drop:
        return FakeReply::closeConnection();
    case Fault::BadGateway:
        return FakeReply::html("<html><body><h1>502 Bad Gateway</h1></body></html>", 502);
    case Fault::HalfBody:
        return answer.cutOff();
    case Fault::ServerError:
        return FakeReply::html("<html><body><h1>500 Internal Server Error</h1></body></html>", 500);
    }
    // Each enumerator returns above; this covers a value outside the enumeration by passing the
    // answer on unharmed.
    return answer;
}

FakeReply FakeExchangeServer::answerExport(const RecordedRequest& request) const {
    if (!authorised(request))
        return FakeReply::failure(QStringLiteral("Unauthenticated."), 401);
    const FakeReply answer = FakeReply::success(document());
    // The second value counts the good answers still to come. With 2, two exports succeed (2 to 1,
    // 1 to 0) and the third fails; the count then stays at 0, so later ones fail too until heal().
    // Refused requests returned earlier and do not count.
    if (m_exportFault) {
        if (m_exportFault->second == 0)
            return faulty(answer, m_exportFault->first);
        --m_exportFault->second;
    }
    return answer;
}

FakeReply FakeExchangeServer::answerImport(const RecordedRequest& request) {
    if (!authorised(request))
        return FakeReply::failure(QStringLiteral("Unauthenticated."), 401);
    // Taken out as it is read, so it spoils one import only. It comes after the token check, so a
    // 401 does not use it up, and before the upload is logged, so imports() does not list it. If a
    // turn-away is armed as well, that one waits for the following import.
    if (const std::optional<Fault> fault = std::exchange(m_unstoredFault, std::nullopt))
        return faulty(FakeReply::success(Json{{"created", 0}, {"updated", 0}}), *fault);
    if (std::optional<FakeReply> away = std::exchange(m_turnAway, std::nullopt))
        return *away;
    m_imports.append(request.json);
    // value() throws on anything but an object, hence the type checks here and in the loop. A body
    // that is not an object ends up as an import of nothing, answered with zero counts.
    const Json incoming = request.json.is_object() ? request.json.value("records", Json::object()) : Json();
    int created = 0;
    int updated = 0;
    Json errors = Json::array();
    Json mapping = Json::object();
    QHash<QString, KeyMap> given; // per table

    // The order of entities() matters: `given` fills up as the loop runs, so a reference is
    // carried over only if the kind it points to was handled earlier.
    for (const EntityDef& e : entities()) {
        const Json list =
            incoming.is_object() ? incoming.value(e.table.toStdString(), Json::array()) : Json();
        if (!list.is_array())
            continue;
        for (const Json& raw : list) {
            Json record = Exchange::record(e, raw);
            // References are replaced before the key is read and the member is looked up, so a
            // record naming a member created moments ago under APP-1 is checked against M101.
            carry(record, "memberNumber", given.value(QStringLiteral("members")));
            carry(record, "loanCode", given.value(QStringLiteral("loans")));
            const std::optional<QString> key = Exchange::keyOf(e, record);
            if (!key) {
                errors.push_back((e.label + QStringLiteral(": a record without a key")).toStdString());
                continue;
            }
            // The conditional yields a temporary copy, kept alive by the reference, so later
            // writes to the record do not alter it.
            const Json& member = record.contains("memberNumber") ? record["memberNumber"] : Json();
            // Only a textual member number is checked; a missing or null one passes. A refused
            // record is listed and skipped while the rest of the upload goes on.
            if (e.table != QLatin1String("members") && member.is_string() &&
                !find(QStringLiteral("members"), QString::fromStdString(member.get<std::string>()))) {
                errors.push_back((e.label + QStringLiteral(" ") + *key + QStringLiteral(": member ") +
                                  QString::fromStdString(member.get<std::string>()) +
                                  QStringLiteral(" is not on the server"))
                                     .toStdString());
                continue;
            }
            const QString known = m_givenKeys.value(e.table).value(*key);
            // The earlier key counts only while its record is still found, which also makes the
            // dereferenced find() below valid.
            if (Exchange::isAppKey(*key) && m_recognisesRepeats && !known.isEmpty() && find(e.table, known)) {
                const std::string column = e.keyField().toStdString();
                // Must run before the key column is overwritten: the mapping reports the key as
                // the record spelled it.
                mapping[e.table.toStdString()][record[column].get<std::string>()] = known.toStdString();
                given[e.table].insert(*key, known);
                record[column] = known.toStdString();
                // Strictly higher: an equal rank leaves the stored record alone and counts as
                // neither created nor updated.
                if (Exchange::rank(e.table, record) > Exchange::rank(e.table, *find(e.table, known))) {
                    put(e.table, record);
                    ++updated;
                }
            } else if (Exchange::isAppKey(*key)) {
                const QString serverKey = nextKey(e.table);
                const std::string column = e.keyField().toStdString();
                mapping[e.table.toStdString()][record[column].get<std::string>()] = serverKey.toStdString();
                given[e.table].insert(*key, serverKey);
                // Remembered even while repeats are not recognised, so recogniseRepeats() also
                // covers earlier imports. If APP-1 was stored twice, as M101 and then M102, the
                // later key is the one remembered.
                m_givenKeys[e.table].insert(*key, serverKey);
                record[column] = serverKey.toStdString();
                m_records[e.table].append(record);
                ++created;
            } else if (const std::optional<Json> stored = find(e.table, *key)) {
                if (Exchange::rank(e.table, record) > Exchange::rank(e.table, *stored)) {
                    put(e.table, record);
                    ++updated;
                }
            } else {
                // A key that is neither a device key nor in the store is taken over as sent,
                // without issuing a new one.
                m_records[e.table].append(record);
                ++created;
            }
        }
    }
    Json data = Json::object();
    data["created"] = created;
    data["updated"] = updated;
    data["errors"] = std::move(errors);
    data["mapping"] = std::move(mapping);
    // Edits the data while it is still JSON; the text edit further down works on the finished
    // body, envelope included.
    if (m_editImport)
        m_editImport(data);
    FakeReply answer = FakeReply::success(data);
    if (m_editImportText)
        m_editImportText(answer.body);
    // Comes last, when the records are already stored and both edits are done, so a half body is
    // half of the edited text.
    if (const std::optional<Fault> fault = std::exchange(m_importFault, std::nullopt))
        return faulty(answer, *fault);
    return answer;
}

} // namespace vorimo::test
