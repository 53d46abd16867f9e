#pragma once

#include "data/store/ChamaStore.h"

#include <SQLiteCpp/Database.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace vorimo {

class SqliteStatement;
struct OpenedStore;
// Writes a new group's first contents (its seeding) into its file before the file is moved into
// place.
using StoreFill = std::function<void(ChamaStore&)>;
OpenedStore openSqliteStore(const QString& tenant, const StoreFill& fill = {});

// The store over a group's SQLite file, on one connection of its own, used from one thread at a
// time (the connection takes no lock of its own). Made only by openSqliteStore; stays open until
// the last owner lets it go. Holds no rows: every read goes to
// the database, through statements prepared once and kept.
//
// Every failure is a StoreError; one caused by the file (locked by another program, read-only,
// full disk, damaged) says so in words a person can act on, and leaves the file as it was: a
// failed write is undone with the transaction it ran in.
class SqliteChamaStore final : public ChamaStore {
public:
    // How long a statement waits for another connection's lock before it fails as busy.
    static constexpr std::chrono::milliseconds kBusyTimeout{2000};
    // The most a connection keeps of the file in memory, in KiB. Opening a group checks every
    // page and then loads every row: with the whole file kept, the load reads what the check
    // read, and a reload after a write reads memory. Pages are kept only once read.
    static constexpr int kPageCacheKib = 32 * 1024;

    ~SqliteChamaStore() override;

    QString tenant() const override { return m_tenant; }
    QList<Row> rows(const QString& table) override;
    using ChamaStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override;
    qsizetype rowCountHint(const QString& table) override;
    qint64 insert(const QString& table, const Row& row) override;
    void insertAll(const QString& table, const QList<Row>& rows) override;
    // Binds the records' own values, without rows in between.
    void insertRecords(const QString& table, const std::vector<const Json*>& records,
                       const Row& extra) override;
    int update(const QString& table, const QString& keyColumn, const QString& key,
               const Row& values) override;
    int remove(const QString& table, const QString& keyColumn, const QString& key) override;
    std::optional<QString> meta(const QString& key) override;
    void setMeta(const QString& key, const QString& value) override;
    QVariant value(const QString& table, const QString& keyColumn, const QString& key,
                   const QString& column) override;
    // A new connection to the same file, on the same terms (busy timeout, foreign keys off), for
    // another thread. Throws StoreError when the file cannot be opened; it is never created.
    std::shared_ptr<ChamaStore> openConnection() const override;
    // Moves with every write or rollback through this store, and with every commit by another
    // connection (SQLite's data version of the file).
    std::optional<quint64> changeCount() override;
    // The moves of the file's data version that changeCount() has seen.
    std::optional<quint64> outsideCommits() override { return m_outsideCommits; }

    void beginTransaction() override;
    void beginWriteTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

    // The create step on an open database (used by openSqliteStore, inside its transaction).
    static void createSchema(SQLite::Database& database);

    void setBusyTimeout(std::chrono::milliseconds timeout);

    // The open connection, for tests and benchmarks that inspect the file. What is written
    // through it is seen by changeCount() only as far as SQLite counts changed rows.
    SQLite::Database& database() { return m_db; }
    // The file's path.
    QString path() const { return m_path; }

private:
    friend OpenedStore openSqliteStore(const QString& tenant, const StoreFill& fill);
    SqliteChamaStore(SQLite::Database db, QString path, QString tenant);

    // Makes the file at `path` aside, with the schema and what `fill` writes, and moves it into
    // place; false when the file was in place before it began (openSqliteStore).
    static bool makeFile(const QString& path, const QString& tenant, const StoreFill& fill);

    // The prepared statement of that text, made on first use.
    SqliteStatement& statement(const QString& sql);
    // Runs a statement that answers no rows and answers the number of rows it changed.
    int execute(SqliteStatement& statement);
    // Runs SQL text that binds nothing (transactions, pragmas, the schema).
    void exec(const QString& sql);
    int userVersion();

    SQLite::Database m_db;
    QString m_path;
    QString m_tenant;
    int m_depth = 0;          // open savepoints (the outermost one may be a BEGIN IMMEDIATE)
    bool m_immediate = false; // the outermost transaction is a BEGIN IMMEDIATE
    quint64 m_changes = 0;    // writes and rollbacks through this store, and changes seen from outside
    qint64 m_dataVersion = -1;
    quint64 m_outsideCommits = 0; // moves of the data version: commits by other connections
    qint64 m_totalChanges = -1;
    std::unique_ptr<SqliteStatement> m_dataVersionQuery;
    std::map<QString, std::unique_ptr<SqliteStatement>> m_statements;
};

struct OpenedStore {
    std::shared_ptr<SqliteChamaStore> store;
    bool created = false; // the create step ran during this open
};

// Opens or creates the tenant's file in the application-support folder at schema version 3
// (creating, or upgrading a version 1 or 2 file, in one transaction). A file above version 3
// is opened as it is. A new file is made whole under another name, its schema and then what
// `fill` writes, and only then moved into place, so the file at the group's path is always whole
// and an empty one there is never taken for a new group: it is damaged. Programs started together
// make the file once: the others wait for it and open it (created = false). Throws
// StoreError when the folder or file cannot be made, the file is locked, damaged, empty or not a
// database, or a step fails; the file is then left as it was. A read-only
// file at the current version opens for reading (every write then fails). Every call opens a new
// connection: callers keep one store per tenant (LocalChamas).
OpenedStore openSqliteStore(const QString& tenant, const StoreFill& fill);
// The tenant's file in the application-support folder.
QString storeFilePath(const QString& tenant);

// "lumeko_" + the tenant lower-cased with every character outside a-z, 0-9 and "." as "_" + ".db".
QString storeFileName(const QString& tenant);

} // namespace vorimo
