#include "data/store/SqliteChamaStore.h"

#include "data/store/StoreSchema.h"
#include "data/util/AppDataDir.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vorimo {
namespace {

[[noreturn]] void fail(const QSqlError& error, const QString& what) {
    throw StoreError((what + QStringLiteral(": ") + error.text()).toStdString());
}

QSqlQuery prepared(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    return q;
}

void run(QSqlQuery& q) {
    if (!q.exec())
        fail(q.lastError(), q.lastQuery());
}

void exec(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(q.lastError(), sql);
}

// Flags are written as 1/0; everything else as given. Checks every column against the schema.
Row toStored(const QString& table, const Row& row, bool dropId) {
    Row out;
    const QStringList& flags = StoreSchema::flagColumns(table);
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (dropId && it.key() == QLatin1String("id"))
            continue;
        StoreSchema::requireColumn(table, it.key());
        const QVariant& v = it.value();
        if (flags.contains(it.key()) && v.typeId() == QMetaType::Bool)
            out.insert(it.key(), v.toBool() ? 1 : 0);
        else
            out.insert(it.key(), v);
    }
    return out;
}

// A NULL flag stays unknown (a loan's missing "reducing" has a fallback of its own); every other
// stored value reads as true exactly when it is 1.
QVariant readFlag(const QVariant& v) {
    const std::optional<bool> flag = storedFlag(v);
    return flag ? QVariant(*flag) : QVariant();
}

// A scan's view of the current row of a query: the query selects exactly the scan's columns,
// in order, so a column's index is its field.
class QueryCursor final : public RowCursor {
public:
    QueryCursor(const QSqlQuery& query, const QString& table, const QStringList& columns)
        : m_query(query) {
        const QStringList& flags = StoreSchema::flagColumns(table);
        m_flag.reserve(columns.size());
        for (const QString& c : columns)
            m_flag.push_back(flags.contains(c));
    }

    QVariant value(int column) const override {
        if (column < 0 || column >= m_flag.size())
            return {};
        const QVariant v = m_query.value(column);
        return m_flag[column] ? readFlag(v) : v;
    }

private:
    const QSqlQuery& m_query;
    QList<bool> m_flag;
};

// Whether the row holds exactly these columns besides "id" (a map keeps its keys in order).
bool sameColumns(const Row& row, const QStringList& columns) {
    qsizetype i = 0;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        if (i == columns.size() || it.key() != columns.at(i))
            return false;
        ++i;
    }
    return i == columns.size();
}

// The name of an insert's value placeholder by position (":v0", ":v1", ...). Inserts bind their
// values by name: Qt formats a name for every value bound by position, which for a batch of
// rows costs more than SQLite's own work.
const QString& placeholder(qsizetype position) {
    thread_local QStringList names;
    while (names.size() <= position)
        names << QStringLiteral(":v%1").arg(names.size());
    return names.at(position);
}

QString insertSql(const QString& table, const QStringList& cols) {
    if (cols.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(StoreSchema::quoted(table));
    QStringList names, marks;
    for (const QString& c : cols) {
        names << StoreSchema::quoted(c);
        marks << placeholder(marks.size());
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(StoreSchema::quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

int userVersion(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        fail(q.lastError(), QStringLiteral("PRAGMA user_version"));
    return q.value(0).toInt();
}

} // namespace

QString storeFileName(const QString& tenant) {
    QString name = tenant.toLower();
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.';
        if (!keep)
            c = QLatin1Char('_');
    }
    return QStringLiteral("lumeko_") + name + QStringLiteral(".db");
}

SqliteChamaStore::SqliteChamaStore(QSqlDatabase db, QString tenant)
    : m_db(std::move(db))
    , m_tenant(std::move(tenant)) {}

SqliteChamaStore::~SqliteChamaStore() {
    m_scans.clear(); // statements before their connection
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QString SqliteChamaStore::path() const {
    return m_db.databaseName();
}

QList<Row> SqliteChamaStore::rows(const QString& table) {
    StoreSchema::requireTable(table);
    QSqlQuery q =
        prepared(m_db, QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(StoreSchema::quoted(table)));
    run(q);
    const QStringList& flags = StoreSchema::flagColumns(table);
    const QSqlRecord record = q.record();
    const int n = record.count();
    QStringList names;
    QList<bool> isFlag;
    for (int i = 0; i < n; ++i) {
        names << record.fieldName(i);
        isFlag << flags.contains(names.back());
    }
    QList<Row> out;
    while (q.next()) {
        Row row;
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            row.insert(names[i], isFlag[i] ? readFlag(v) : v);
        }
        out.push_back(std::move(row));
    }
    return out;
}

void SqliteChamaStore::scan(const QString& table, const QStringList& columns,
                            const std::function<void(const RowCursor&)>& visit) {
    StoreSchema::requireTable(table);
    QStringList quoted;
    for (const QString& c : columns) {
        StoreSchema::requireColumn(table, c);
        quoted << StoreSchema::quoted(c);
    }
    // No column at all still visits every row (SQLite needs something to select).
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY id")
            .arg(quoted.isEmpty() ? QStringLiteral("NULL") : quoted.join(QStringLiteral(", ")),
                 StoreSchema::quoted(table));
    auto it = m_scans.find(sql);
    if (it == m_scans.end())
        it = m_scans.emplace(sql, prepared(m_db, sql)).first;
    QSqlQuery& q = it->second;
    run(q);
    // A visit that throws must not leave the statement open (it would hold a read lock).
    struct Finish {
        QSqlQuery& q;
        ~Finish() { q.finish(); }
    } finish{q};
    const QueryCursor cursor(q, table, columns);
    while (q.next())
        visit(cursor);
}

qint64 SqliteChamaStore::insert(const QString& table, const Row& row) {
    StoreSchema::requireTable(table);
    const Row stored = toStored(table, row, true);
    QSqlQuery q = prepared(m_db, insertSql(table, stored.keys()));
    qsizetype i = 0;
    for (const QVariant& v : stored)
        q.bindValue(placeholder(i++), v);
    run(q);
    return q.lastInsertId().toLongLong();
}

void SqliteChamaStore::insertAll(const QString& table, const QList<Row>& rows) {
    StoreSchema::requireTable(table);
    if (rows.isEmpty())
        return;
    StoreTransaction tx(*this);
    // Rows of one batch usually share their columns: prepare and check them once per column set.
    QStringList preparedCols;
    QList<bool> isFlag;
    std::optional<QSqlQuery> q;
    for (const Row& row : rows) {
        if (q && sameColumns(row, preparedCols)) {
            qsizetype i = 0;
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                if (it.key() == QLatin1String("id"))
                    continue;
                const QVariant& v = it.value();
                q->bindValue(placeholder(i),
                             isFlag[i] && v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? 1 : 0) : v);
                ++i;
            }
            run(*q);
            continue;
        }
        const Row stored = toStored(table, row, true);
        preparedCols = stored.keys();
        q = prepared(m_db, insertSql(table, preparedCols));
        const QStringList& flags = StoreSchema::flagColumns(table);
        isFlag.clear();
        for (const QString& c : std::as_const(preparedCols))
            isFlag << flags.contains(c);
        qsizetype i = 0;
        for (const QVariant& v : stored)
            q->bindValue(placeholder(i++), v);
        run(*q);
    }
    tx.commit();
}

int SqliteChamaStore::update(const QString& table, const QString& keyColumn, const QString& key,
                             const Row& values) {
    StoreSchema::requireColumn(table, keyColumn);
    const Row stored = toStored(table, values, false);
    if (stored.isEmpty())
        return 0;
    QStringList sets;
    for (const QString& c : stored.keys())
        sets << StoreSchema::quoted(c) + QStringLiteral(" = ?");
    QSqlQuery q = prepared(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? COLLATE NOCASE")
                                     .arg(StoreSchema::quoted(table), sets.join(QStringLiteral(", ")),
                                          StoreSchema::quoted(keyColumn)));
    for (const QVariant& v : stored)
        q.addBindValue(v);
    q.addBindValue(key);
    run(q);
    return q.numRowsAffected();
}

int SqliteChamaStore::remove(const QString& table, const QString& keyColumn, const QString& key) {
    StoreSchema::requireColumn(table, keyColumn);
    QSqlQuery q = prepared(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ? COLLATE NOCASE")
                                     .arg(StoreSchema::quoted(table), StoreSchema::quoted(keyColumn)));
    q.addBindValue(key);
    run(q);
    return q.numRowsAffected();
}

std::optional<QString> SqliteChamaStore::meta(const QString& key) {
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT value FROM meta WHERE key = ? LIMIT 1"));
    q.addBindValue(key);
    run(q);
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toString();
}

void SqliteChamaStore::setMeta(const QString& key, const QString& value) {
    QSqlQuery q = prepared(m_db, QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"));
    q.addBindValue(key);
    q.addBindValue(value);
    run(q);
}

QVariant SqliteChamaStore::value(const QString& table, const QString& keyColumn, const QString& key,
                                 const QString& column) {
    StoreSchema::requireColumn(table, keyColumn);
    StoreSchema::requireColumn(table, column);
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE LIMIT 1")
                                     .arg(StoreSchema::quoted(column), StoreSchema::quoted(table),
                                          StoreSchema::quoted(keyColumn)));
    q.addBindValue(key);
    run(q);
    if (!q.next())
        return {};
    const QVariant v = q.value(0);
    if (StoreSchema::flagColumns(table).contains(column))
        return readFlag(v);
    return v;
}

void SqliteChamaStore::beginTransaction() {
    exec(m_db, QStringLiteral("SAVEPOINT vorimo_%1").arg(m_depth + 1));
    ++m_depth;
}

void SqliteChamaStore::commitTransaction() {
    exec(m_db, QStringLiteral("RELEASE SAVEPOINT vorimo_%1").arg(m_depth));
    --m_depth;
}

void SqliteChamaStore::rollbackTransaction() {
    const QString name = QStringLiteral("vorimo_%1").arg(m_depth);
    --m_depth;
    exec(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    exec(m_db, QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void SqliteChamaStore::createSchema(QSqlDatabase& database) {
    for (const QString& sql : StoreSchema::createStatements())
        exec(database, sql);
}

OpenedStore openSqliteStore(const QString& tenant) {
    const QString folder = AppDataDir::path();
    if (!QDir().mkpath(folder))
        throw StoreError("Cannot create the folder " + folder.toStdString());
    const QString path = QDir(folder).filePath(storeFileName(tenant));

    // One named connection per open; a counter keeps names unique if a tenant is opened again.
    static int opened = 0;
    const QString connection = QStringLiteral("vorimo_store_%1").arg(++opened);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    std::shared_ptr<SqliteChamaStore> store(new SqliteChamaStore(db, tenant.toLower()));
    if (!db.open())
        fail(db.lastError(), QStringLiteral("Cannot open ") + path);
    exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));

    bool created = false;
    exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const int version = userVersion(db);
        if (version == 0) {
            SqliteChamaStore::createSchema(db);
            created = true;
        } else if (version < StoreSchema::kVersion) {
            for (const QString& sql : StoreSchema::upgradeStatements(version))
                exec(db, sql);
        }
        // A newer file keeps its version: lowering it would have a later release upgrade it twice.
        if (version < StoreSchema::kVersion)
            exec(db, QStringLiteral("PRAGMA user_version = %1").arg(StoreSchema::kVersion));
        exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return {std::move(store), created};
}

} // namespace vorimo
