#pragma once

#include "data/store/StoreError.h"
#include "data/store/WriteTurn.h"
#include "data/util/Json.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorimo {

// A row: column name to value (QString, qint64, double, QByteArray, bool in flag columns,
// or a null QVariant). A flag column reads true exactly when stored as 1 (or true), and false for
// any other stored value, NULL included. Rows read from the store are the caller's own copies;
// "id" is the row id.
using Row = QVariantMap;

// A JSON value as the store writes it: null, a boolean, a whole number (above the signed 64-bit
// range a real), a real, text, and anything else as its JSON text.
QVariant storedValue(const Json& value);

// A stored flag as the store reads it: true exactly when 1 (or true), false for any other value,
// none for NULL.
std::optional<bool> storedFlag(const QVariant& stored);

// One row of a scan. Columns are given by their index in the scan's column list: for a scan of
// every column the schema's column list of the table (StoreSchema::columns), resolved once per
// table with column(); an index of -1 reads as NULL.
// Values are those rows() would hold under the column's name, flags included.
class RowCursor {
public:
    virtual ~RowCursor() = default;

    // The value in the column, or a null QVariant.
    virtual QVariant value(int column) const = 0;
    // The UTF-8 bytes of a text value (never of a flag column), shown without making a QString,
    // where the cursor can; none otherwise, and then value() tells. Valid until visit returns.
    virtual std::optional<QByteArrayView> utf8(int column) const;
    // A value stored as a number (never in a flag column), as value(column).toDouble() reads it,
    // without making a QVariant, where the cursor can; none otherwise, and then value() tells.
    virtual std::optional<double> storedNumber(int column) const;

    bool isNull(int column) const { return value(column).isNull(); }
    // The stored text (a number in its written form, a real as NumberText writes it); empty for NULL.
    QString text(int column) const;
    qint64 integer(int column) const { return value(column).toLongLong(); }
    double real(int column) const { return value(column).toDouble(); }
    // True exactly when stored as 1; none when nothing is stored (never in a flag column, which
    // reads NULL as false).
    std::optional<bool> flag(int column) const;

    // The index of the table's column, or -1 when the table has no such column.
    static int column(const QString& table, const QString& name);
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

    // Every row of the table ordered by id, flag columns read back as booleans (NULL as false).
    virtual QList<Row> rows(const QString& table) = 0;
    // Every row of the table ordered by id, as rows() reads them, shown to visit one at a time
    // without copying the table. The cursor is valid only during the call; visit must not use the
    // store. Fails like rows() for a table outside the schema.
    void scan(const QString& table, const std::function<void(const RowCursor&)>& visit);
    // The same, reading only the named columns: the cursor's column indexes are positions in
    // `columns`. A column outside the table's schema fails with StoreError before anything is read.
    virtual void scan(const QString& table, const QStringList& columns,
                      const std::function<void(const RowCursor&)>& visit);
    // Inserts one row (an "id" in it is ignored) and answers the new row id.
    // How many rows the table holds, where the store can tell without reading them, else 0. For
    // making room before a scan only: rows may come or go before the scan runs.
    virtual qsizetype rowCountHint(const QString& table) {
        Q_UNUSED(table);
        return 0;
    }
    virtual qint64 insert(const QString& table, const Row& row) = 0;
    // Inserts the rows in order, all or none.
    virtual void insertAll(const QString& table, const QList<Row>& rows) = 0;
    // Inserts records in order, all or none: each a JSON object whose fields are columns of the
    // table (an "id" is ignored), every one with the `extra` values added (over a field of the
    // same name). A row holds what insertAll would store for the fields' storedValue; fails as
    // insertAll does, and with StoreError for a record that is no object. The default goes
    // through insertAll, once per call.
    virtual void insertRecords(const QString& table, const std::vector<const Json*>& records,
                               const Row& extra);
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

    // Another connection to the same group, for work on another thread: a connection is used by
    // one thread at a time, so work off the caller's thread opens one of its own there (and lets
    // it go there). None when the store has no other connections to give. Any thread may call it.
    virtual std::shared_ptr<ChamaStore> openConnection() const { return nullptr; }

    // A count that moves whenever what the store holds may have changed since it was last asked:
    // every write through this store (a rollback included) and every commit by another connection
    // to the same file. None when the store cannot tell; then nothing read from it may be kept.
    virtual std::optional<quint64> changeCount() { return std::nullopt; }
    // How many commits by other connections changeCount() has found so far (each moved the count
    // too), as of its last answer: a count that moved across one's own write tells that the write
    // was not all that changed. None when the store cannot tell them from its own writes.
    virtual std::optional<quint64> outsideCommits() { return std::nullopt; }

    // Changes a record's business key and carries it into every row that refers to it, in one
    // transaction: on any failure nothing is changed. Throws StateError for a table outside
    // the ten record kinds.
    void renameKey(const QString& table, const QString& oldKey, const QString& newKey);

    // Whose turn it is to write to the group's file among the program's own work; the same for
    // this store and every connection opened from it. Used on the thread that opened the store.
    const std::shared_ptr<WriteTurn>& writeTurn() const { return m_writeTurn; }

    // Nested transactions (savepoints); use StoreTransaction rather than calling these.
    virtual void beginTransaction() = 0;
    // The same, but an outermost one takes the file's write lock at once, waiting for it as long
    // as any write does: one that reads before it writes never finds another writer in its way
    // half-way, where SQLite refuses it at once. Inside another transaction the same as
    // beginTransaction.
    virtual void beginWriteTransaction() { beginTransaction(); }
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;

protected:
    // For a connection opened from another store: it shares that store's turns.
    void shareWriteTurn(std::shared_ptr<WriteTurn> turn) { m_writeTurn = std::move(turn); }

private:
    std::shared_ptr<WriteTurn> m_writeTurn = std::make_shared<WriteTurn>();
};

// All-or-nothing scope over a store: rolls back on destruction unless commit() was called.
// Guards nest; an inner rollback undoes only the inner scope's writes.
class StoreTransaction final {
public:
    enum class Lock {
        OnFirstWrite, // the file's write lock is taken by the first write
        AtOnce,       // an outermost transaction takes it before anything is read
    };

    explicit StoreTransaction(ChamaStore& store, Lock lock = Lock::OnFirstWrite);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    void commit();

private:
    ChamaStore& m_store;
    bool m_open = true;
};

} // namespace vorimo
