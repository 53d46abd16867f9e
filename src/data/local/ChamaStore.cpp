/*
 * Renames a record's key together with the references other tables hold to it, and implements the
 * scope guard that makes such a group of writes succeed or fail as one. A guard begins a
 * transaction when constructed and rolls it back when destroyed, unless commit() succeeded first.
 */
#include "data/local/ChamaStore.h"

#include "data/local/EntityDef.h"

namespace vorimo {

void ChamaStore::renameKey(const QString& table, const QString& oldKey, const QString& newKey) {
    const EntityDef& def = entity(table);
    const QString keyColumn = def.keyField();

    // A rename that stopped half-way would leave references to a key nobody holds.
    StoreTransaction tx(*this);
    update(table, keyColumn, oldKey, Row{{keyColumn, newKey}});

    const auto carry = [&](const QString& referring, const QString& column) {
        update(referring, column, oldKey, Row{{column, newKey}});
    };
    if (table == QLatin1String("members")) {
        // The members table is skipped because the update above has already dealt with its own
        // row.
        for (const EntityDef& other : entities())
            if (other.table != table && other.hasColumn(QStringLiteral("memberNumber")))
                carry(other.table, QStringLiteral("memberNumber"));
        carry(QStringLiteral("users"), QStringLiteral("memberNumber"));
    } else if (table == QLatin1String("meetings")) {
        carry(QStringLiteral("documents"), QStringLiteral("meetingCode"));
    } else if (table == QLatin1String("loans")) {
        for (const EntityDef& other : entities())
            if (other.hasColumn(QStringLiteral("loanCode")))
                carry(other.table, QStringLiteral("loanCode"));
    }
    tx.commit();
}

StoreTransaction::StoreTransaction(ChamaStore& store)
    : m_store(store) {
    // If this throws, the destructor does not run, so nothing is rolled back that never began.
    m_store.beginTransaction();
}

StoreTransaction::~StoreTransaction() {
    if (!m_open)
        return;
    try {
        m_store.rollbackTransaction();
    } catch (...) {
        // A destructor must not throw; a failed rollback leaves SQLite to undo on close.
    }
}

void StoreTransaction::commit() {
    if (!m_open)
        return;
    m_store.commitTransaction();
    // Cleared only after the commit returns: if it throws, the destructor still rolls back.
    m_open = false;
}

} // namespace vorimo
