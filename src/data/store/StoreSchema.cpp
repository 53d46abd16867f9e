/*
 * Keeps the database schema in two forms: lookup tables of names, built once on first use, and the
 * SQL text that creates or upgrades a file. Entity tables come from entities() in both forms, but
 * meta, params, users, documents and documentFiles are spelled out by hand in each, so a change to
 * one of those must be made in both places. The require functions test names against the lookup
 * and throw, and quoted() then prepares a checked name for SQL text.
 */
#include "data/store/StoreSchema.h"

#include "data/store/ChamaStore.h"
#include "data/store/EntityDef.h"

#include <QHash>

namespace vorimo::StoreSchema {
namespace {

const char* kMeta = "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)";
// AUTOINCREMENT keeps SQLite from giving a deleted row's id to a new row.
const char* kParams =
    "CREATE TABLE params (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, name TEXT NOT "
    "NULL, flag TEXT, sortOrder INTEGER NOT NULL DEFAULT 0, extra TEXT)";
const char* kUsers =
    "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, userName TEXT NOT NULL UNIQUE "
    "COLLATE NOCASE, displayName TEXT, role TEXT NOT NULL, memberNumber TEXT, passwordSalt TEXT "
    "NOT NULL, passwordHash TEXT NOT NULL, mustChangePassword INTEGER NOT NULL DEFAULT 0)";
// Shared by the create and upgrade steps; IF NOT EXISTS leaves a table that is already there as it
// is, even if its columns differ.
const char* kDocumentsTable =
    "CREATE TABLE IF NOT EXISTS documents (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE, "
    "title "
    "TEXT, category TEXT, date TEXT, description TEXT, tags TEXT, isConfidential INTEGER NOT NULL DEFAULT 0, "
    "meetingCode TEXT, fileName TEXT, fileSize INTEGER NOT NULL DEFAULT 0, uploadedBy TEXT, updatedAt TEXT)";
// The bytes sit apart from documents, so a scan of that table reads no file contents. Rows
// correspond by code, without a foreign key to enforce it.
const char* kDocumentFiles =
    "CREATE TABLE IF NOT EXISTS documentFiles (id INTEGER PRIMARY KEY AUTOINCREMENT, code "
    "TEXT NOT NULL UNIQUE, bytes BLOB)";

QString sqlType(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Real:
        return QStringLiteral("REAL");
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return QStringLiteral("INTEGER");
    // Text leaves the switch for the shared return below; with no default label, compilers can
    // warn when a new kind is not handled.
    case ColumnKind::Text:
        break;
    }
    return QStringLiteral("TEXT");
}

struct Schema {
    QStringList tables;
    QHash<QString, QStringList> columns;
    QHash<QString, QStringList> flags;
};

// Built on the first call and never changed afterwards, so references into it stay valid while the
// program runs. Tables are added in the order createStatements() makes them.
const Schema& schema() {
    static const Schema s = [] {
        Schema out;
        const auto add = [&](const QString& table, QStringList cols, QStringList flags = {}) {
            out.tables << table;
            out.columns.insert(table, std::move(cols));
            out.flags.insert(table, std::move(flags));
        };
        add(QStringLiteral("meta"), {QStringLiteral("key"), QStringLiteral("value")});
        add(QStringLiteral("params"), QStringList{"id", "kind", "name", "flag", "sortOrder", "extra"});
        add(QStringLiteral("users"),
            QStringList{"id", "userName", "displayName", "role", "memberNumber", "passwordSalt",
                        "passwordHash", "mustChangePassword"},
            {QStringLiteral("mustChangePassword")});
        for (const EntityDef& e : entities()) {
            // Same column order as in createStatements(): id, the entity's own columns, then
            // updatedAt.
            QStringList cols{QStringLiteral("id")};
            QStringList flags;
            for (const auto& c : e.columns) {
                cols << c.name;
                if (c.kind == ColumnKind::Flag)
                    flags << c.name;
            }
            cols << QStringLiteral("updatedAt");
            add(e.table, cols, flags);
        }
        add(QStringLiteral("documents"),
            QStringList{"id", "code", "title", "category", "date", "description", "tags", "isConfidential",
                        "meetingCode", "fileName", "fileSize", "uploadedBy", "updatedAt"},
            {QStringLiteral("isConfidential")});
        add(QStringLiteral("documentFiles"), QStringList{"id", "code", "bytes"});
        return out;
    }();
    return s;
}

// A lasting empty list, so that lookups returning a reference have something to refer to when the
// table is unknown.
const QStringList& empty() {
    static const QStringList none;
    return none;
}

} // namespace

const QStringList& tables() {
    return schema().tables;
}

// The name must match in case too, although SQLite itself ignores case in table names.
const QStringList& columns(const QString& table) {
    const auto it = schema().columns.constFind(table);
    return it == schema().columns.constEnd() ? empty() : *it;
}

bool hasTable(const QString& table) {
    return schema().columns.contains(table);
}

bool hasColumn(const QString& table, const QString& column) {
    return columns(table).contains(column);
}

// Empty both for an unknown table and for a known one without flags, so it cannot serve as a test
// for the table.
const QStringList& flagColumns(const QString& table) {
    const auto it = schema().flags.constFind(table);
    return it == schema().flags.constEnd() ? empty() : *it;
}

QStringList createStatements() {
    QStringList out{QString::fromLatin1(kMeta), QString::fromLatin1(kParams), QString::fromLatin1(kUsers)};
    for (const EntityDef& e : entities()) {
        QStringList defs{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
        for (const auto& c : e.columns) {
            QString d = c.name + QLatin1Char(' ') + sqlType(c.kind);
            // The key is unique regardless of ASCII case: "ab1" and "AB1" collide.
            if (c.name == e.keyField())
                d += QStringLiteral(" NOT NULL UNIQUE COLLATE NOCASE");
            defs << d;
        }
        defs << QStringLiteral("updatedAt TEXT");
        out << QStringLiteral("CREATE TABLE %1 (%2)").arg(e.table, defs.join(QStringLiteral(", ")));
        // The key column is skipped because its UNIQUE constraint already gives it an index.
        for (const QString& column : {QStringLiteral("memberNumber"), QStringLiteral("loanCode")})
            if (e.hasColumn(column) && column != e.keyField())
                out << QStringLiteral("CREATE INDEX ix_%1_%2 ON %1(%2)").arg(e.table, column);
    }
    out << QString::fromLatin1(kDocumentsTable) << QString::fromLatin1(kDocumentFiles);
    return out;
}

// From version 1 this gives three added columns and then the two document tables; from version 2
// only the tables; from version 3 nothing.
QStringList upgradeStatements(int fromVersion) {
    QStringList out;
    struct Addition {
        const char* table;
        const char* column;
        const char* type;
        int version;
    };
    static const Addition additions[] = {
        {"payouts", "status", "TEXT", 2},
        {"loanApplications", "interestRate", "REAL", 2},
        {"loanApplications", "reducing", "INTEGER", 2},
    };
    // ADD COLUMN has no IF NOT EXISTS and fails on a column already present, so each entry runs
    // only for files older than its version. Existing rows read NULL in the new column.
    for (const auto& a : additions)
        if (fromVersion < a.version)
            out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                       .arg(QLatin1String(a.table), QLatin1String(a.column), QLatin1String(a.type));
    if (fromVersion < 3)
        out << QString::fromLatin1(kDocumentsTable) << QString::fromLatin1(kDocumentFiles);
    return out;
}

void requireTable(const QString& table) {
    if (!hasTable(table))
        throw StoreError("Unknown table: " + table.toStdString());
}

void requireColumn(const QString& table, const QString& column) {
    // Checked first, so that an unknown table is reported as such and not as an unknown column.
    requireTable(table);
    if (!hasColumn(table, column))
        throw StoreError("Unknown column: " + table.toStdString() + "." + column.toStdString());
}

// Quoting lets a keyword such as key stand as a name. A quote inside the name is not doubled, so
// the name must have been checked first.
QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace vorimo::StoreSchema
