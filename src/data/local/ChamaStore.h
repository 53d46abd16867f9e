#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace vorimo {

// A row: column name to value (QString, qint64, double, QByteArray, bool in flag columns,
// or a null QVariant). A flag column reads true exactly when stored as 1 (or true), false for any
// other stored value, and null when nothing is stored (only the loans' and applications'
// "reducing" may be NULL; there the caller's fallback decides). Rows read from the store are the caller's own
// copies; "id" is the row id.
using Row = QVariantMap;

// A failure of the database itself (a unique key violated, a file that cannot be written, ...)
// or a statement naming a table or column outside the schema.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The narrow interface through which everything on the device reads and writes a group.
// Calls are synchronous: a call has finished when it returns, so nothing can slip in between
// a caller's read and its write. Asynchronous interfaces are built above it.
// Business keys are matched without regard to case. Names of tables and columns must be those
// of the schema; others fail with StoreError before any SQL is run.
class ChamaStore {
public:
    virtual ~ChamaStore() = default;

    virtual QString tenant() const = 0;

    // Every row of the table ordered by id, flag columns read back as booleans (NULL stays null).
    virtual QList<Row> rows(const QString& table) = 0;
    // Inserts one row (an "id" in it is ignored) and answers the new row id.
    virtual qint64 insert(const QString& table, const Row& row) = 0;
    // Inserts the rows in order, all or none.
    virtual void insertAll(const QString& table, const QList<Row>& rows) = 0;
    // Sets the given columns in every row whose keyColumn equals key (any case); answers the count.
    virtual int update(const QString& table, const QString& keyColumn, const QString& key,
                       const Row& values) = 0;
    // Deletes every row whose keyColumn equals key (any case); answers the count.
    virtual int remove(const QString& table, const QString& keyColumn, const QString& key) = 0;
    // The value stored under exactly that key, or none.
    virtual std::optional<QString> meta(const QString& key) = 0;
    virtual void setMeta(const QString& key, const QString& value) = 0;
    // One column of the first row whose keyColumn equals key (any case), or a null QVariant.
    virtual QVariant value(const QString& table, const QString& keyColumn, const QString& key,
                           const QString& column) = 0;

    // Changes a record's business key and carries it into every row that refers to it, in one
    // transaction: on any failure nothing is changed. Throws StateError for a table outside
    // the ten record kinds.
    void renameKey(const QString& table, const QString& oldKey, const QString& newKey);

    // Nested transactions (savepoints); use StoreTransaction rather than calling these.
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
};

// All-or-nothing scope over a store: rolls back on destruction unless commit() was called.
// Guards nest; an inner rollback undoes only the inner scope's writes.
class StoreTransaction final {
public:
    explicit StoreTransaction(ChamaStore& store);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    void commit();

private:
    ChamaStore& m_store;
    bool m_open = true;
};

} // namespace vorimo
