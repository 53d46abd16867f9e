#include "data/offline/OwnWritesStore.h"

#include "data/store/EntityDef.h"

namespace vorimo {
namespace {

// Writes remembered: far more than the writes of one operation, or of those let go together.
constexpr std::size_t kRemembered = 256;

} // namespace

OwnWritesStore::OwnWritesStore(std::shared_ptr<ChamaStore> inner)
    : m_inner(std::move(inner)) {
    shareWriteTurn(m_inner->writeTurn());
}

std::optional<QList<OwnChange>> OwnWritesStore::changesBetween(quint64 from, quint64 to) const {
    QList<OwnChange> out;
    if (from == to)
        return out;
    auto it = m_steps.begin();
    while (it != m_steps.end() && it->before != from)
        ++it;
    quint64 at = from;
    for (; it != m_steps.end() && at != to; ++it) {
        if (!it->before || *it->before != at || !it->after || !it->change)
            return std::nullopt;
        out.append(*it->change);
        at = *it->after;
    }
    if (at != to)
        return std::nullopt;
    return out;
}

std::optional<qint64> OwnWritesStore::rowOfKey(const QString& table, const QString& keyColumn,
                                               const QString& key) {
    const EntityDef* entity = findEntity(table);
    if (!entity || keyColumn != entity->keyField())
        return std::nullopt;
    const QVariant id = m_inner->value(table, keyColumn, key, QStringLiteral("id"));
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

OwnWritesStore::Counts OwnWritesStore::counts() {
    Counts now;
    now.changes = m_inner->changeCount();
    now.outside = m_inner->outsideCommits(); // as that count found them
    return now;
}

void OwnWritesStore::note(const Counts& before, std::optional<OwnChange> change) {
    const Counts after = counts();
    // Another program may commit at any moment between the two counts, before the write's
    // statement or after it, and the count moves once for both: only the commits from outside
    // tell whether this write was all that changed.
    const bool alone = before.outside && after.outside && *before.outside == *after.outside;
    m_steps.push_back(Step{before.changes, after.changes, alone ? std::move(change) : std::nullopt});
    while (m_steps.size() > kRemembered)
        m_steps.pop_front();
}

qint64 OwnWritesStore::insert(const QString& table, const Row& row) {
    const Counts before = counts();
    const qint64 id = m_inner->insert(table, row);
    note(before, findEntity(table) ? std::optional<OwnChange>(OwnChange{table, id}) : std::nullopt);
    return id;
}

void OwnWritesStore::insertAll(const QString& table, const QList<Row>& rows) {
    const Counts before = counts();
    m_inner->insertAll(table, rows);
    note(before, std::nullopt);
}

void OwnWritesStore::insertRecords(const QString& table, const std::vector<const Json*>& records,
                                   const Row& extra) {
    const Counts before = counts();
    m_inner->insertRecords(table, records, extra);
    note(before, std::nullopt);
}

int OwnWritesStore::update(const QString& table, const QString& keyColumn, const QString& key,
                           const Row& values) {
    const Counts before = counts();
    const std::optional<qint64> id = rowOfKey(table, keyColumn, key);
    // A key column of a record table is one of the values no update of the repository sets; one
    // that did would change how other rows find this one.
    const bool keyKept = !values.contains(keyColumn) && !values.contains(QStringLiteral("memberNumber")) &&
                         !values.contains(QStringLiteral("loanCode"));
    const int changed = m_inner->update(table, keyColumn, key, values);
    note(before, id && keyKept ? std::optional<OwnChange>(OwnChange{table, *id}) : std::nullopt);
    return changed;
}

int OwnWritesStore::remove(const QString& table, const QString& keyColumn, const QString& key) {
    const Counts before = counts();
    const std::optional<qint64> id = rowOfKey(table, keyColumn, key);
    const int removed = m_inner->remove(table, keyColumn, key);
    note(before, id ? std::optional<OwnChange>(OwnChange{table, *id}) : std::nullopt);
    return removed;
}

void OwnWritesStore::setMeta(const QString& key, const QString& value) {
    const Counts before = counts();
    m_inner->setMeta(key, value);
    note(before, std::nullopt);
}

} // namespace vorimo
