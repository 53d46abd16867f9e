/*
 * Turns a failed SQLite call into a StoreError with a kind and a message. fromConnection() takes
 * the message and file name from the connection and passes them to make(), which chooses kind and
 * wording from the result code. Neither undoes anything in the database, so the words "nothing was
 * changed" rely on the caller's transaction being rolled back.
 */
#include "data/store/SqliteError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace vorimo::SqliteError {

namespace {

// Tried rather than asked: the rights that count are the ones an open meets.
bool fileMayBeRead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

StoreError fromConnection(sqlite3* db, int resultCode, const QString& what) {
    // SQLite gives no handle when it lacks the memory for one, hence the fixed text for a null db.
    // Otherwise the text belongs to the latest call on the connection, so another call in between
    // can replace it.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return make(resultCode, message, file ? QString::fromUtf8(file) : QString(), what);
}

StoreError make(int resultCode, const QString& sqliteMessage, const QString& path, const QString& what) {
    using Kind = StoreError::Kind;
    // An empty path drops the bracketed part from the sentence.
    const QString file = path.isEmpty() ? QString() : QStringLiteral(" (") + path + QLatin1Char(')');
    const auto error = [](Kind kind, const QString& message) {
        return StoreError(message.toStdString(), kind);
    };
    // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is
    // 5, SQLITE_BUSY. Unmasked, it would end up as Kind::Other.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return error(Kind::Busy,
                     QStringLiteral("The group's data is in use by another program, so nothing was "
                                    "changed. Close the other program and try again."));
    case SQLITE_READONLY:
        return error(Kind::ReadOnly, QStringLiteral("The group's file cannot be written, so nothing was "
                                                    "changed: the file or its folder is read-only") +
                                         file + QLatin1Char('.'));
    case SQLITE_FULL:
        return error(Kind::Full, QStringLiteral("The disk is full, so nothing was changed. Free some space "
                                                "and try again."));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return error(Kind::Damaged, QStringLiteral("The group's file is damaged and cannot be read") + file +
                                        QStringLiteral(". Restore it from a backup, or remove it and fetch "
                                                       "the group again."));
    case SQLITE_CANTOPEN: {
        // A folder in the file's place, or a file that may not be read: its folder is fine.
        const QFileInfo found(path);
        // A folder is recognised first and so is not opened as a file. A missing file fails this
        // test and gets the message about its folder below.
        if (!path.isEmpty() && found.exists() && (found.isDir() || !fileMayBeRead(path)))
            return error(Kind::CannotOpen,
                         QStringLiteral("The group's file cannot be read") + file +
                             (found.isDir() ? QStringLiteral(": a folder of that name stands in its place.")
                                            : QStringLiteral(". Check that you may read and write it.")));
        return error(Kind::CannotOpen,
                     QStringLiteral("The group's file cannot be opened") + file +
                         QStringLiteral(". Check that its folder exists and can be written."));
    }
    case SQLITE_IOERR:
        return error(Kind::Disk,
                     QStringLiteral("The group's file could not be read or written") + file +
                         QStringLiteral(", so nothing was changed. Check the disk and try again."));
    default:
        break;
    }
    // Only this message carries `what` and SQLite's own text.
    return error(Kind::Other, what + QStringLiteral(": ") + sqliteMessage);
}

} // namespace vorimo::SqliteError
