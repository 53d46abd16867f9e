#pragma once

#include <QString>
#include <QStringList>

namespace vorimo {

// The fixed schema of a group's database, version 3: the only table and column names any
// statement may name. Names from callers are checked here before any SQL text is built.
namespace StoreSchema {

inline constexpr int kVersion = 3;

// All fifteen tables, in creation order.
const QStringList& tables();
// The columns of a table (with "id" first, except for meta), or empty for an unknown table.
const QStringList& columns(const QString& table);
bool hasTable(const QString& table);
bool hasColumn(const QString& table, const QString& column);
// Columns stored as 1/0 and read back as booleans.
const QStringList& flagColumns(const QString& table);

// The statements of the create step, in order.
QStringList createStatements();
// The statements that bring a file of the given version (1 or 2) to version 3, in order.
QStringList upgradeStatements(int fromVersion);

// Throws StoreError when the table, or one of the columns, is not in the schema.
void requireTable(const QString& table);
void requireColumn(const QString& table, const QString& column);
// The name in double quotes, for SQL text (only ever applied to checked names).
QString quoted(const QString& name);

} // namespace StoreSchema
} // namespace vorimo
