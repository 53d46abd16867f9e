#pragma once

#include "data/store/ChamaStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <map>
#include <memory>

namespace vorimo {

struct OpenedStore;
OpenedStore openSqliteStore(const QString& tenant);

// The store over a group's SQLite file. Made only by openSqliteStore; stays open for the
// rest of the process. Holds no cache of rows: every read goes to the database.
class SqliteChamaStore final : public ChamaStore {
public:
    ~SqliteChamaStore() override;

    QString tenant() const override { return m_tenant; }
    QList<Row> rows(const QString& table) override;
    using ChamaStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override;
    qint64 insert(const QString& table, const Row& row) override;
    void insertAll(const QString& table, const QList<Row>& rows) override;
    int update(const QString& table, const QString& keyColumn, const QString& key,
               const Row& values) override;
    int remove(const QString& table, const QString& keyColumn, const QString& key) override;
    std::optional<QString> meta(const QString& key) override;
    void setMeta(const QString& key, const QString& value) override;
    QVariant value(const QString& table, const QString& keyColumn, const QString& key,
                   const QString& column) override;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

    // The create step on an open database (used by openSqliteStore, inside its transaction).
    static void createSchema(QSqlDatabase& database);

    // The open connection, for tests and benchmarks that inspect the file.
    QSqlDatabase database() const { return m_db; }
    // The file's path.
    QString path() const;

private:
    friend OpenedStore openSqliteStore(const QString& tenant);
    SqliteChamaStore(QSqlDatabase db, QString tenant);

    QSqlDatabase m_db;
    QString m_tenant;
    int m_depth = 0;                      // open savepoints
    std::map<QString, QSqlQuery> m_scans; // one prepared statement per scan's statement text
};

struct OpenedStore {
    std::shared_ptr<SqliteChamaStore> store;
    bool created = false; // the create step ran during this open
};

// Opens or creates the tenant's file in the application-support folder at schema version 3
// (creating, or upgrading a version 1 or 2 file, in one transaction). A file above version 3
// is opened as it is. Throws StoreError when the folder or file cannot be made or a step fails;
// the file's version is then unchanged. Every call opens a new connection: callers keep one store
// per tenant (LocalChamas).
OpenedStore openSqliteStore(const QString& tenant);

// "lumeko_" + the tenant lower-cased with every character outside a-z, 0-9 and "." as "_" + ".db".
QString storeFileName(const QString& tenant);

} // namespace vorimo
