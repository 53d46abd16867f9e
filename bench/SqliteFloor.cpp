/*
 * Does bulk reads, schema creation and inserts directly on the sqlite3 C API. SqliteFile owns the
 * connection, and the reads and inserts prepare their SQL on it through a scoped Statement, which
 * must not outlive it. A failed open, prepare, step or exec ends in std::runtime_error. The schema
 * has to exist before rows are read or inserted, as the table and column names come from
 * StoreSchema and the entity definitions.
 */
#include "SqliteFloor.h"

#include "data/store/EntityDef.h"
#include "data/store/StoreSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace vorimo::bench {
namespace {

// Stands in for a field that a record lacks. As a named constant it lets insertRecords choose
// between two references, so no temporary copy is made whose text would be gone before the step.
const Json kNull;
volatile qint64 g_sink = 0; // keeps the reads from being optimised away

// Call it before anything else touches db, because sqlite3_errmsg describes the latest call on the
// connection.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement, finalised on scope exit.
class Statement final {
public:
    Statement(sqlite3* db, const QString& sql)
        : m_db(db) {
        const QByteArray text = sql.toUtf8();
        // On failure SQLite leaves m_stmt null, so nothing leaks although the destructor does not
        // run for a constructor that throws.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail(db, text.toStdString());
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    // Runs a statement that answers no rows and makes it ready for the next values.
    void runOnce() {
        // A row counts as a failure here too; only SQLITE_DONE passes.
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail(m_db, "step");
        // A stepped statement refuses new values until it is reset. The reset keeps the old
        // bindings, so they are cleared separately, which also drops pointers to text the caller
        // owns.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

void bindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // SQLite takes its own copy, since bytes is destroyed when this function returns.
    sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Text is bound without copying, so value must stay alive and unchanged until the statement has
// run. Integers are tested before numbers in general: 1000 is bound as an integer, 1000.5 as a
// double. Null, arrays and objects become NULL.
void bindJson(sqlite3_stmt* stmt, int index, const Json& value) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        sqlite3_bind_text(stmt, index, s.data(), int(s.size()), SQLITE_STATIC);
    } else if (value.is_boolean()) {
        sqlite3_bind_int(stmt, index, value.get<bool>() ? 1 : 0);
    } else if (value.is_number_integer()) {
        sqlite3_bind_int64(stmt, index, value.get<std::int64_t>());
    } else if (value.is_number()) {
        sqlite3_bind_double(stmt, index, value.get<double>());
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

} // namespace

SqliteFile::SqliteFile(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const std::string message = "Cannot open " + path.toStdString();
        // SQLite usually hands back a handle even when opening fails, and the destructor will not
        // run after the throw, so it is closed here.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error(message);
    }
}

SqliteFile::~SqliteFile() {
    // SQLite refuses to close a connection that still has unfinalised statements, so each
    // Statement on this handle must be destroyed first.
    sqlite3_close(m_db);
}

void SqliteFile::exec(const QString& sql) {
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(m_db, sql.toStdString());
}

qint64 readEveryRow(SqliteFile& file) {
    qint64 rows = 0;
    qint64 touched = 0;
    for (const QString& table : StoreSchema::tables()) {
        const QString order = table == QLatin1String("meta") ? QString() : QStringLiteral(" ORDER BY id");
        Statement q(file.handle(), QStringLiteral("SELECT * FROM ") + StoreSchema::quoted(table) + order);
        sqlite3_stmt* stmt = q.get();
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    touched += sqlite3_column_int64(stmt, i);
                    break;
                case SQLITE_FLOAT:
                    touched += qint64(sqlite3_column_double(stmt, i));
                    break;
                case SQLITE_TEXT:
                    // Text is fetched before its length, so the length is that of the UTF-8 form.
                    // The first byte can be read even for empty text, which SQLite ends with a
                    // zero byte. "AB" adds 65 + 2 = 67.
                    touched += sqlite3_column_text(stmt, i)[0] + sqlite3_column_bytes(stmt, i);
                    break;
                case SQLITE_BLOB:
                    touched += sqlite3_column_bytes(stmt, i);
                    break;
                default:
                    break;
                }
            }
        }
        // The loop stops on any code but SQLITE_ROW, so an error halfway through a table must be
        // told apart from its end.
        if (rc != SQLITE_DONE)
            fail(file.handle(), "step");
    }
    g_sink = touched;
    return rows;
}

qint64 readEveryRowAsMaps(SqliteFile& file) {
    qint64 count = 0;
    for (const QString& table : StoreSchema::tables()) {
        if (table == QLatin1String("meta"))
            continue;
        Statement q(file.handle(), QStringLiteral("SELECT * FROM ") + StoreSchema::quoted(table) +
                                       QStringLiteral(" ORDER BY id"));
        sqlite3_stmt* stmt = q.get();
        const int columns = sqlite3_column_count(stmt);
        QStringList names;
        QList<bool> isFlag;
        for (int i = 0; i < columns; ++i) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            // Looked up once per column, so the row loop only indexes a list.
            isFlag << StoreSchema::flagColumns(table).contains(names.back());
        }
        QList<int> order(columns);
        std::iota(order.begin(), order.end(), 0);
        // Puts the column indices in ascending order of name, so that each row's keys arrive
        // already sorted. Columns id, code, amount give the order 2, 1, 0.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
        QList<Row> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (const int i : std::as_const(order)) {
                QVariant v;
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    // A flag is true only when the stored integer is exactly 1; 0 or 2 gives
                    // false.
                    v = isFlag[i] ? QVariant(sqlite3_column_int64(stmt, i) == 1)
                                  : QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
                    break;
                case SQLITE_FLOAT:
                    v = sqlite3_column_double(stmt, i);
                    break;
                case SQLITE_TEXT:
                    v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i));
                    break;
                case SQLITE_BLOB:
                    v = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i));
                    break;
                // NULL leaves v an invalid QVariant, but its key is still inserted below.
                default:
                    break;
                }
                // The end is the right hint only because the names ascend; it spares the map a
                // search for each key.
                row.insert(row.cend(), names[i], v);
            }
            // A table's rows are all kept until its end, so memory use follows the largest table.
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            fail(file.handle(), "step");
        count += rows.size();
    }
    return count;
}

// The tables and the version number are committed together. If a statement throws, COMMIT is not
// reached and closing the connection rolls the work back.
void createSchema(SqliteFile& file) {
    file.exec(QStringLiteral("BEGIN"));
    for (const QString& sql : StoreSchema::createStatements())
        file.exec(sql);
    file.exec(QStringLiteral("PRAGMA user_version = %1").arg(StoreSchema::kVersion));
    file.exec(QStringLiteral("COMMIT"));
}

qint64 insertRecords(SqliteFile& file, const Json& document, const QString& stamp) {
    const Json& records = document.at("records");
    // Converted once and bound without copying for each row, so it has to outlive the inserts.
    const QByteArray stampBytes = stamp.toUtf8();
    qint64 count = 0;
    file.exec(QStringLiteral("BEGIN"));
    for (const EntityDef& e : entities()) {
        QStringList names;
        QStringList marks;
        for (const EntityColumn& c : e.columns) {
            names << StoreSchema::quoted(c.name);
            marks << QStringLiteral("?");
        }
        names << StoreSchema::quoted(QStringLiteral("updatedAt"));
        marks << QStringLiteral("?");
        Statement insert(file.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(StoreSchema::quoted(e.table), names.join(QLatin1Char(',')),
                                                 marks.join(QLatin1Char(','))));
        // The keys keep the order of e.columns, which is also that of the placeholders. Converting
        // them here saves a string conversion per field and row.
        const std::vector<std::string> keys = [&] {
            std::vector<std::string> out;
            for (const EntityColumn& c : e.columns)
                out.push_back(c.name.toStdString());
            return out;
        }();
        const auto list = records.find(e.table.toStdString());
        // A kind absent from the document is skipped, whereas a document without "records" throws
        // at the top, before BEGIN.
        if (list == records.end())
            continue;
        for (const Json& record : *list) {
            // SQLite numbers parameters from 1. After the loop, index has moved on to the
            // updatedAt placeholder: with six columns the fields take 1 to 6 and the stamp 7.
            int index = 1;
            for (const std::string& key : keys) {
                const auto it = record.find(key);
                bindJson(insert.get(), index++, it == record.end() ? kNull : *it);
            }
            sqlite3_bind_text(insert.get(), index, stampBytes.constData(), int(stampBytes.size()),
                              SQLITE_STATIC);
            insert.runOnce();
            ++count;
        }
    }
    file.exec(QStringLiteral("COMMIT"));
    return count;
}

void insertContribution(SqliteFile& file, const QString& code, const QString& memberNumber, int month,
                        double amount, const QString& paidOn, const QString& stamp) {
    // Prepared anew on each call, so the cost of parsing is part of the insert. The status and
    // notes are literals and take no parameter, which makes updatedAt the eighth column but
    // parameter 6.
    Statement insert(file.handle(),
                     QStringLiteral("INSERT INTO \"contributions\" (\"code\", \"memberNumber\", \"month\", "
                                    "\"amount\", \"paidOn\", \"status\", \"notes\", \"updatedAt\") "
                                    "VALUES (?, ?, ?, ?, ?, 'Paid', NULL, ?)"));
    bindText(insert.get(), 1, code);
    bindText(insert.get(), 2, memberNumber);
    sqlite3_bind_int(insert.get(), 3, month);
    sqlite3_bind_double(insert.get(), 4, amount);
    bindText(insert.get(), 5, paidOn);
    bindText(insert.get(), 6, stamp);
    // With no BEGIN in force, SQLite commits within this step.
    insert.runOnce();
}

} // namespace vorimo::bench
