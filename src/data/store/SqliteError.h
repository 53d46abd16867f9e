#pragma once

#include "data/store/StoreError.h"

#include <QString>

struct sqlite3;

namespace vorimo {

// SQLite's result codes as StoreErrors: a file that is locked, read-only, full, damaged or cannot
// be opened gets a message a person can act on; anything else keeps SQLite's own message.
namespace SqliteError {

// The error for a failed call on the connection: its (extended) result code and message.
// `what` names the step for a developer (a statement's text); `path` is the database file.
StoreError fromConnection(sqlite3* db, int resultCode, const QString& what);
StoreError make(int resultCode, const QString& sqliteMessage, const QString& path, const QString& what);

} // namespace SqliteError
} // namespace vorimo
