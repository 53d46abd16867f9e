#pragma once

#include "data/util/Json.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace vorimo {

// One prepared statement on an open connection, straight through SQLite's C API: values are bound
// from Qt's and columns read from SQLite's own buffers (text from its UTF-8 bytes), with nothing in
// between that a scan of a whole group would pay for on every value. Failures are StoreErrors.
class SqliteStatement final {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    const QString& sql() const { return m_sql; }
    // Whether running it can change the database.
    bool writes() const { return m_writes; }

    // Binds the value to the parameter at `index` (from 1): NULL for a null value (a null text or
    // bytes included), a whole number for bool and the integer types, a real, bytes as a BLOB,
    // text as UTF-8, and anything else as its text.
    void bind(int index, const QVariant& value);
    // Binds a JSON value as bind(index, storedValue(value)) would, ASCII text straight from the
    // value's own bytes, which must then stay as they are until reset().
    void bind(int index, const Json& value);
    // Runs the statement to its next row: true when one is ready, false when done.
    bool step();
    // Makes the statement ready to run again: ends the run (and any read lock it holds) and
    // clears the bound values.
    void reset() noexcept;

    int columnCount() const;
    QString columnName(int column) const;
    // The current row's value in the column: qint64, double, QString, QByteArray, or a null value.
    QVariant value(int column) const;
    bool isNull(int column) const;
    // Whether the current row's value in the column is stored as text.
    bool isText(int column) const;
    // The UTF-8 bytes of a text value, straight from SQLite's buffer: valid until the statement
    // steps, resets or reads the column in another form.
    QByteArrayView textBytes(int column) const;
    // The value of a column stored as a number (an integer or a real), as a double; none for any
    // other value.
    std::optional<double> storedNumber(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_writes = false;
};

} // namespace vorimo
