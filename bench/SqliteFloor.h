#pragma once

#include "data/exchange/Exchange.h"

#include <QString>

struct sqlite3;

namespace vorimo::bench {

// What the database itself allows: the same work done straight through the sqlite3 C API, with
// none of the store's, the repository's or the exchange's own costs. The floor of an operation.
class SqliteFile final {
public:
    // Opens (or creates) the file; throws std::runtime_error when it cannot.
    explicit SqliteFile(const QString& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const QString& sql);

private:
    sqlite3* m_db = nullptr;
};

// Reads every column of every row of every table of the schema, each value in its stored type
// (text as UTF-8 bytes). Answers the number of rows read.
qint64 readEveryRow(SqliteFile& file);

// Reads every row of every table except meta into rows as the store hands them out (a map per
// row; flags as booleans), but straight through sqlite3 with UTF-8 text: how fast the store's
// own reads could be without Qt SQL's layer. Answers the number of rows read.
qint64 readEveryRowAsMaps(SqliteFile& file);

// Creates the schema in an empty file.
void createSchema(SqliteFile& file);

// Inserts the records of an exchange document's ten record kinds, each with "updatedAt", in one
// transaction with one prepared statement per kind. Answers the number of rows inserted.
qint64 insertRecords(SqliteFile& file, const Json& document, const QString& stamp);

// Inserts one paid contribution on its own (its own implicit transaction, as a store write is).
void insertContribution(SqliteFile& file, const QString& code, const QString& memberNumber, int month,
                        double amount, const QString& paidOn, const QString& stamp);

} // namespace vorimo::bench
