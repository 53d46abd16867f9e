#include "data/store/SqliteChamaStore.h"

#include "data/store/SqliteError.h"
#include "data/store/SqliteStatement.h"
#include "data/store/StoreSchema.h"
#include "data/util/AppDataDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <numeric>

namespace vorimo {
namespace {

// Statements kept per store; past this many (only distinct column sets add to them) they are
// prepared afresh.
constexpr std::size_t kMaxStatements = 512;

StoreError fromSqliteCpp(const SQLite::Exception& e, const QString& path, const QString& what) {
    return SqliteError::make(e.getExtendedErrorCode(), QString::fromUtf8(e.what()), path, what);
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

// A flag reads as true exactly when it is stored as 1; NULL, 0 and anything else read as false, so
// a flag never leaves the store (to a screen, an export, an upload) as neither.
QVariant readFlag(const QVariant& v) {
    return QVariant(storedFlag(v).value_or(false));
}

// Ends a statement's run however the block is left, so that no statement keeps a read lock.
class Running final {
public:
    explicit Running(SqliteStatement& statement)
        : m_statement(statement) {}
    ~Running() { m_statement.reset(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    SqliteStatement& m_statement;
};

// A scan's view of the current row of a statement that selects exactly the scan's columns, in
// order, so a column's index is its position in the result.
class StatementCursor final : public RowCursor {
public:
    StatementCursor(const SqliteStatement& statement, const QString& table, const QStringList& columns)
        : m_statement(statement) {
        const QStringList& flags = StoreSchema::flagColumns(table);
        m_flag.reserve(columns.size());
        for (const QString& c : columns)
            m_flag.push_back(flags.contains(c));
    }

    QVariant value(int column) const override {
        if (column < 0 || column >= m_flag.size())
            return {};
        const QVariant v = m_statement.value(column);
        return m_flag[column] ? readFlag(v) : v;
    }

    std::optional<QByteArrayView> utf8(int column) const override {
        if (column < 0 || column >= m_flag.size() || m_flag[column] || !m_statement.isText(column))
            return std::nullopt;
        return m_statement.textBytes(column);
    }

    std::optional<double> storedNumber(int column) const override {
        if (column < 0 || column >= m_flag.size() || m_flag[column])
            return std::nullopt;
        return m_statement.storedNumber(column);
    }

private:
    const SqliteStatement& m_statement;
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

QString insertSql(const QString& table, const QStringList& cols) {
    if (cols.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(StoreSchema::quoted(table));
    QStringList names;
    for (const QString& c : cols)
        names << StoreSchema::quoted(c);
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < cols.size(); ++i)
        marks += QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(StoreSchema::quoted(table), names.join(QStringLiteral(", ")), marks);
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

SqliteChamaStore::SqliteChamaStore(SQLite::Database db, QString path, QString tenant)
    : m_db(std::move(db))
    , m_path(std::move(path))
    , m_tenant(std::move(tenant)) {
    sqlite3_extended_result_codes(m_db.getHandle(), 1);
    setBusyTimeout(kBusyTimeout);
    // A connection setting that reads nothing: it cannot fail on the file, and a store without
    // it is only slower.
    m_db.tryExec("PRAGMA cache_size = -" + std::to_string(kPageCacheKib));
}

SqliteChamaStore::~SqliteChamaStore() {
    // Statements before their connection (the members would go after it).
    m_statements.clear();
    m_dataVersionQuery.reset();
}

void SqliteChamaStore::setBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(m_db.getHandle(), int(timeout.count()));
}

SqliteStatement& SqliteChamaStore::statement(const QString& sql) {
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it->second;
    if (m_statements.size() >= kMaxStatements)
        m_statements.clear();
    auto made = std::make_unique<SqliteStatement>(m_db.getHandle(), sql);
    return *m_statements.emplace(sql, std::move(made)).first->second;
}

int SqliteChamaStore::execute(SqliteStatement& statement) {
    // Counted before it runs: a write that fails may still have ended the transaction it was in.
    if (statement.writes())
        ++m_changes;
    const Running running(statement);
    statement.step();
    return sqlite3_changes(m_db.getHandle());
}

void SqliteChamaStore::exec(const QString& sql) {
    try {
        m_db.exec(sql.toStdString());
    } catch (const SQLite::Exception& e) {
        throw fromSqliteCpp(e, m_path, sql);
    }
}

int SqliteChamaStore::userVersion() {
    try {
        return m_db.execAndGet("PRAGMA user_version").getInt();
    } catch (const SQLite::Exception& e) {
        throw fromSqliteCpp(e, m_path, QStringLiteral("PRAGMA user_version"));
    }
}

QList<Row> SqliteChamaStore::rows(const QString& table) {
    StoreSchema::requireTable(table);
    SqliteStatement& q =
        statement(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(StoreSchema::quoted(table)));
    const Running running(q);
    const QStringList& flags = StoreSchema::flagColumns(table);
    const int n = q.columnCount();
    QStringList names;
    QList<bool> isFlag;
    for (int i = 0; i < n; ++i) {
        names << q.columnName(i);
        isFlag << flags.contains(names.back());
    }
    // Columns in the order of their names, so that every value goes in at the map's end.
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
    QList<Row> out;
    while (q.step()) {
        Row row;
        for (const int i : std::as_const(order)) {
            const QVariant v = q.value(i);
            row.insert(row.cend(), names[i], isFlag[i] ? readFlag(v) : v);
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
    SqliteStatement& q =
        statement(QStringLiteral("SELECT %1 FROM %2 ORDER BY id")
                      .arg(quoted.isEmpty() ? QStringLiteral("NULL") : quoted.join(QStringLiteral(", ")),
                           StoreSchema::quoted(table)));
    // A visit that throws must not leave the statement running (it would hold a read lock).
    const Running running(q);
    const StatementCursor cursor(q, table, columns);
    while (q.step())
        visit(cursor);
}

qsizetype SqliteChamaStore::rowCountHint(const QString& table) {
    StoreSchema::requireTable(table);
    // SQLite counts a table's rows from its pages' headers, without reading a row.
    SqliteStatement& q = statement(QStringLiteral("SELECT count(*) FROM %1").arg(StoreSchema::quoted(table)));
    const Running running(q);
    return q.step() ? qsizetype(q.value(0).toLongLong()) : 0;
}

qint64 SqliteChamaStore::insert(const QString& table, const Row& row) {
    StoreSchema::requireTable(table);
    const Row stored = toStored(table, row, true);
    SqliteStatement& q = statement(insertSql(table, stored.keys()));
    int i = 0;
    for (const QVariant& v : stored)
        q.bind(++i, v);
    execute(q);
    return sqlite3_last_insert_rowid(m_db.getHandle());
}

void SqliteChamaStore::insertAll(const QString& table, const QList<Row>& rows) {
    StoreSchema::requireTable(table);
    if (rows.isEmpty())
        return;
    StoreTransaction tx(*this);
    // Rows of one batch usually share their columns: check them once per column set.
    QStringList preparedCols;
    QList<bool> isFlag;
    SqliteStatement* q = nullptr;
    for (const Row& row : rows) {
        if (q && sameColumns(row, preparedCols)) {
            int i = 0;
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                if (it.key() == QLatin1String("id"))
                    continue;
                const QVariant& v = it.value();
                q->bind(i + 1, isFlag[i] && v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? 1 : 0) : v);
                ++i;
            }
            execute(*q);
            continue;
        }
        const Row stored = toStored(table, row, true);
        preparedCols = stored.keys();
        q = &statement(insertSql(table, preparedCols));
        const QStringList& flags = StoreSchema::flagColumns(table);
        isFlag.clear();
        for (const QString& c : std::as_const(preparedCols))
            isFlag << flags.contains(c);
        int i = 0;
        for (const QVariant& v : stored)
            q->bind(++i, v);
        execute(*q);
    }
    tx.commit();
}

void SqliteChamaStore::insertRecords(const QString& table, const std::vector<const Json*>& records,
                                     const Row& extra) {
    StoreSchema::requireTable(table);
    if (records.empty())
        return;
    const Row extraStored = toStored(table, extra, true);
    StoreTransaction tx(*this);
    // Records of one call usually share their fields in order: check them once per field list.
    std::vector<std::string> fields; // of the prepared statement, "id" included where present
    std::vector<bool> bound;         // per field: whether it is bound ("id" and extra ones are not)
    SqliteStatement* q = nullptr;
    for (const Json* record : records) {
        if (!record->is_object())
            throw StoreError("A record to insert into " + table.toStdString() + " is not an object.");
        bool same = q && record->size() == fields.size();
        if (same) {
            std::size_t i = 0;
            for (auto it = record->begin(); same && it != record->end(); ++it, ++i)
                same = it.key() == fields[i];
        }
        if (!same) {
            fields.clear();
            bound.clear();
            QStringList columns;
            for (auto it = record->begin(); it != record->end(); ++it) {
                fields.push_back(it.key());
                const QString column = QString::fromStdString(it.key());
                const bool binds = column != QLatin1String("id") && !extraStored.contains(column);
                bound.push_back(binds);
                if (!binds)
                    continue;
                StoreSchema::requireColumn(table, column);
                columns << column;
            }
            columns << extraStored.keys();
            q = &statement(insertSql(table, columns));
        }
        int i = 0;
        std::size_t field = 0;
        for (auto it = record->begin(); it != record->end(); ++it, ++field)
            if (bound[field])
                q->bind(++i, it.value());
        for (const QVariant& v : extraStored)
            q->bind(++i, v);
        execute(*q);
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
    SqliteStatement& q = statement(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? COLLATE NOCASE")
                                       .arg(StoreSchema::quoted(table), sets.join(QStringLiteral(", ")),
                                            StoreSchema::quoted(keyColumn)));
    int i = 0;
    for (const QVariant& v : stored)
        q.bind(++i, v);
    q.bind(++i, key);
    return execute(q);
}

int SqliteChamaStore::remove(const QString& table, const QString& keyColumn, const QString& key) {
    StoreSchema::requireColumn(table, keyColumn);
    SqliteStatement& q = statement(QStringLiteral("DELETE FROM %1 WHERE %2 = ? COLLATE NOCASE")
                                       .arg(StoreSchema::quoted(table), StoreSchema::quoted(keyColumn)));
    q.bind(1, key);
    return execute(q);
}

std::optional<QString> SqliteChamaStore::meta(const QString& key) {
    SqliteStatement& q = statement(QStringLiteral("SELECT value FROM meta WHERE key = ? LIMIT 1"));
    const Running running(q);
    q.bind(1, key);
    if (!q.step() || q.isNull(0))
        return std::nullopt;
    return q.value(0).toString();
}

void SqliteChamaStore::setMeta(const QString& key, const QString& value) {
    SqliteStatement& q = statement(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"));
    q.bind(1, key);
    q.bind(2, value);
    execute(q);
}

QVariant SqliteChamaStore::value(const QString& table, const QString& keyColumn, const QString& key,
                                 const QString& column) {
    StoreSchema::requireColumn(table, keyColumn);
    StoreSchema::requireColumn(table, column);
    SqliteStatement& q = statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE LIMIT 1")
            .arg(StoreSchema::quoted(column), StoreSchema::quoted(table), StoreSchema::quoted(keyColumn)));
    const Running running(q);
    q.bind(1, key);
    if (!q.step())
        return {};
    const QVariant v = q.value(0);
    if (StoreSchema::flagColumns(table).contains(column))
        return readFlag(v);
    return v;
}

std::optional<quint64> SqliteChamaStore::changeCount() {
    if (!m_dataVersionQuery)
        m_dataVersionQuery =
            std::make_unique<SqliteStatement>(m_db.getHandle(), QStringLiteral("PRAGMA data_version"));
    qint64 dataVersion = 0;
    {
        const Running running(*m_dataVersionQuery);
        if (m_dataVersionQuery->step())
            dataVersion = m_dataVersionQuery->value(0).toLongLong();
    }
    // Rows changed through this connection, also by statements that bypass the store.
    const qint64 totalChanges = sqlite3_total_changes64(m_db.getHandle());
    if (dataVersion != m_dataVersion || totalChanges != m_totalChanges) {
        ++m_changes;
        // Counted apart: a commit from outside that lands beside one of this connection's writes
        // moves the count no further than the write alone.
        if (dataVersion != m_dataVersion)
            ++m_outsideCommits;
        m_dataVersion = dataVersion;
        m_totalChanges = totalChanges;
    }
    return m_changes;
}

std::shared_ptr<ChamaStore> SqliteChamaStore::openConnection() const {
    std::shared_ptr<SqliteChamaStore> store;
    try {
        // The file exists (this store has it open): no create or upgrade step.
        SQLite::Database db(m_path.toUtf8().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
        store.reset(new SqliteChamaStore(std::move(db), m_path, m_tenant));
    } catch (const SQLite::Exception& e) {
        throw fromSqliteCpp(e, m_path, QStringLiteral("open"));
    }
    store->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    store->shareWriteTurn(writeTurn());
    return store;
}

void SqliteChamaStore::beginTransaction() {
    exec(QStringLiteral("SAVEPOINT vorimo_%1").arg(m_depth + 1));
    ++m_depth;
}

void SqliteChamaStore::beginWriteTransaction() {
    if (m_depth > 0) {
        beginTransaction();
        return;
    }
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    m_immediate = true;
    m_depth = 1;
}

void SqliteChamaStore::commitTransaction() {
    // After some failures (a full disk, an I/O error) SQLite rolls the whole transaction back by
    // itself: nothing of it is left to commit, and saying otherwise would report lost writes as saved.
    if (m_depth > 0 && sqlite3_get_autocommit(m_db.getHandle()))
        throw StoreError("The changes were undone after an earlier failure; nothing was saved.");
    if (m_depth == 1 && m_immediate)
        exec(QStringLiteral("COMMIT")); // a busy commit stays open, for the rollback that follows
    else
        exec(QStringLiteral("RELEASE SAVEPOINT vorimo_%1").arg(m_depth));
    --m_depth;
    if (m_depth == 0)
        m_immediate = false;
}

void SqliteChamaStore::rollbackTransaction() {
    ++m_changes;
    const QString name = QStringLiteral("vorimo_%1").arg(m_depth);
    const bool outermostBegun = m_depth == 1 && m_immediate;
    m_depth = std::max(0, m_depth - 1);
    if (m_depth == 0)
        m_immediate = false;
    if (sqlite3_get_autocommit(m_db.getHandle()))
        return; // already rolled back by SQLite after a failure
    if (outermostBegun) {
        exec(QStringLiteral("ROLLBACK"));
        return;
    }
    exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void SqliteChamaStore::createSchema(SQLite::Database& database) {
    for (const QString& sql : StoreSchema::createStatements())
        database.exec(sql.toStdString());
}

namespace {

// The random part of a making's name: always this many lower-case hexadecimal digits. Only a
// name of exactly that form beside the group's file is taken for a making (a copy the user saved
// as "….new-backup" or "….new-2024" is the user's).
constexpr int kMakingDigits = 16;
// How long a start waits for another program's making of the same file before it gives up.
constexpr std::chrono::seconds kMakingWait{20};

QString makingName(const QString& path) {
    return path + QStringLiteral(".new-") +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), kMakingDigits, 16,
                                    QLatin1Char('0'));
}

// The lock every making of the group's file, and every removal of a killed one, holds: a file
// beside the group's that names the program holding it (QLockFile).
QString makingLockName(const QString& path) {
    return path + QStringLiteral(".making.lock");
}

// A lock whose program has died is taken over at once; one whose program died before it wrote its
// name in it, once it is this old. A living program's lock is never taken over, however long its
// making takes: the system's own lock on the file (Unix) or its open handle (Windows) stays with it.
constexpr std::chrono::milliseconds kNamelessLockAge{1000};

void setUpMakingLock(QLockFile& lock) {
    lock.setStaleLockTime(kNamelessLockAge);
}

// A making's own file, its journal, or the makings' lock, beside the file at `path`.
bool isMakingsFile(const QString& path, const QString& name) {
    static const QRegularExpression making(
        QStringLiteral("^\\.new-[0-9a-f]{%1}(-journal)?$").arg(kMakingDigits));
    const QString prefix = QFileInfo(path).fileName();
    if (!name.startsWith(prefix))
        return false;
    const QStringView rest = QStringView(name).mid(prefix.size());
    return rest == QLatin1String(".making.lock") || making.match(rest).hasMatch();
}

QStringList makingsFiles(const QString& path) {
    QStringList found;
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isMakingsFile(path, name))
            found << folder.filePath(name);
    return found;
}

// Removes what makings killed on the way left beside the file (see makeFile). Called only
// with the makings' lock held, so no living program is making the file; a leftover that cannot be
// removed stays for the next time.
void removeMakings(const QString& path) {
    const QString lock = makingLockName(path);
    for (const QString& file : makingsFiles(path))
        if (file != lock)
            QFile::remove(file);
}

// Takes the makings' lock, waiting while another living program holds it.
void takeMakingLock(QLockFile& lock, const QString& path) {
    const QDeadlineTimer deadline(kMakingWait);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError)
            throw SqliteError::make(SQLITE_CANTOPEN, QStringLiteral("cannot lock the making of the file"),
                                    path, QStringLiteral("create"));
        if (deadline.hasExpired())
            throw SqliteError::make(SQLITE_BUSY, QStringLiteral("another program is making the file"), path,
                                    QStringLiteral("create"));
        QThread::msleep(5);
    }
}

// Once the group's file is in place, removes what killed makings left beside it, unless another
// program holds the makings' lock (it is then making the file, and finds it in place).
void removeKilledMakings(const QString& path) {
    if (makingsFiles(path).isEmpty())
        return;
    QLockFile lock(makingLockName(path));
    setUpMakingLock(lock);
    // Taken, it is let go (and its file removed) on the way out.
    if (lock.tryLock(0))
        removeMakings(path);
}

} // namespace

// Makes a new group's file, with its schema and what `fill` writes, under a name of its own beside
// `path`, and only then moves it to `path`: the file found there is always whole. One program at a
// time makes it: a start that finds another making waits, and opens the file the other made. False
// when the file was in place by then. Nothing is left beside the file unless the program is killed
// on the way; the next making or opening removes that.
bool SqliteChamaStore::makeFile(const QString& path, const QString& tenant, const StoreFill& fill) {
    QLockFile lock(makingLockName(path));
    setUpMakingLock(lock);
    takeMakingLock(lock, path);
    removeMakings(path);
    if (QFileInfo::exists(path))
        return false;
    const QString making = makingName(path);
    const auto removeMaking = [&making] {
        QFile::remove(making);
        QFile::remove(making + QStringLiteral("-journal"));
    };
    try {
        SQLite::Database db(making.toUtf8().toStdString(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
        db.exec("BEGIN IMMEDIATE");
        createSchema(db);
        db.exec("PRAGMA user_version = " + std::to_string(StoreSchema::kVersion));
        db.exec("COMMIT");
        if (fill) {
            SqliteChamaStore store(std::move(db), making, tenant.toLower());
            store.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
            fill(store);
        }
    } catch (const SQLite::Exception& e) {
        removeMaking();
        throw fromSqliteCpp(e, path, QStringLiteral("create"));
    } catch (...) {
        removeMaking();
        throw;
    }
    // No other program moves a file to `path` while this one holds the lock.
    if (QFile::rename(making, path))
        return true;
    removeMaking();
    throw SqliteError::make(SQLITE_CANTOPEN, QStringLiteral("cannot move the new file into place"), path,
                            QStringLiteral("create"));
}

QString storeFilePath(const QString& tenant) {
    return QDir(AppDataDir::path()).filePath(storeFileName(tenant));
}

OpenedStore openSqliteStore(const QString& tenant, const StoreFill& fill) {
    const QString folder = AppDataDir::path();
    if (!QDir().mkpath(folder))
        throw StoreError(("The folder for the group's files cannot be made (" + folder +
                          "). Check that it can be written.")
                             .toStdString(),
                         StoreError::Kind::CannotOpen);
    const QString path = storeFilePath(tenant);

    // Only a file made here is a new group: the program never leaves a file at the group's path
    // before its schema and first contents are in it (makeFile), so an empty file found there was not made by
    // it (or was cut to nothing since) and is no group to seed afresh.
    bool created = false;
    const QFileInfo found(path);
    if (!found.exists())
        created = SqliteChamaStore::makeFile(path, tenant, fill);
    else if (found.size() == 0)
        throw SqliteError::make(SQLITE_NOTADB, QStringLiteral("the file is empty"), path,
                                QStringLiteral("open"));

    std::shared_ptr<SqliteChamaStore> store;
    try {
        // The store is used from one thread at a time: SQLite's multi-thread mode spares a lock
        // around every call, which a scan of a whole group would take for every value.
        SQLite::Database db(path.toUtf8().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
        store.reset(new SqliteChamaStore(std::move(db), path, tenant.toLower()));
    } catch (const SQLite::Exception& e) {
        throw fromSqliteCpp(e, path, QStringLiteral("open"));
    }
    store->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // A damaged page that no read happens to meet (an index's) would let the group go on writing
    // into a file SQLite calls malformed: the whole file is checked before anything is written.
    // Its first read also rolls back a journal a killed program left behind.
    try {
        SQLite::Statement check(store->m_db, "PRAGMA quick_check(1)");
        const std::string answer = check.executeStep() ? check.getColumn(0).getString() : std::string();
        if (answer != "ok")
            throw SqliteError::make(SQLITE_CORRUPT, QString::fromStdString(answer), path,
                                    QStringLiteral("quick_check"));
    } catch (const SQLite::Exception& e) {
        throw fromSqliteCpp(e, path, QStringLiteral("quick_check"));
    }

    store->exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const int version = store->userVersion();
        if (version == 0) {
            try {
                SqliteChamaStore::createSchema(store->m_db);
            } catch (const SQLite::Exception& e) {
                throw fromSqliteCpp(e, path, QStringLiteral("create"));
            }
            created = true;
        } else if (version < StoreSchema::kVersion) {
            for (const QString& sql : StoreSchema::upgradeStatements(version))
                store->exec(sql);
        }
        // A newer file keeps its version: lowering it would have a later release upgrade it twice.
        if (version < StoreSchema::kVersion)
            store->exec(QStringLiteral("PRAGMA user_version = %1").arg(StoreSchema::kVersion));
        store->exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (!sqlite3_get_autocommit(store->m_db.getHandle()))
            store->m_db.tryExec("ROLLBACK");
        throw;
    }
    removeKilledMakings(path);
    return {std::move(store), created};
}

} // namespace vorimo
