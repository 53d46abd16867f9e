/*
 * Wraps one prepared SQLite statement, compiled once and then run repeatedly with fresh values. A
 * run is bind() for the parameters, step() until it answers false with the columns read after each
 * true, then reset() before the next bind(). The Json overload of bind() hands what it does not
 * bind itself to the QVariant one. Failures to prepare, bind or step are thrown as StoreErrors
 * built from the connection's state.
 */
#include "data/store/SqliteStatement.h"

#include "data/store/ChamaStore.h"
#include "data/store/SqliteError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

namespace vorimo {
namespace {

// A null text, bytes or date counts as NULL, as it did when the store wrote through Qt SQL.
bool isNullValue(const QVariant& v) {
    // In Qt 6 this does not look into the held value: a variant holding a null QString answers
    // false. The types with a null state of their own are therefore asked below.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The bytes are local, so SQLITE_TRANSIENT makes SQLite copy them before this returns. Empty
    // text has a non-null pointer and length 0, so it is stored as '' and not as NULL.
    return sqlite3_bind_text64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_sql(sql) {
    const QByteArray text = sql.toUtf8();
    // No tail pointer is passed, so only the first statement in the text is compiled. The
    // persistent flag tells SQLite that the statement will be kept for long.
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        throw SqliteError::fromConnection(db, rc, sql);
    }
    m_writes = !sqlite3_stmt_readonly(m_stmt);
}

// Must run before the connection closes. SqliteChamaStore declares its statements after m_db, and
// members are destroyed in reverse order.
SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

// Parameter numbers start at 1. SQLite refuses to bind to a statement that has been stepped and
// not reset since.
void SqliteStatement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (isNullValue(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        // 9223372036854775807 is still bound as an integer; one more becomes a real, which holds
        // only 53 significant bits, so low digits can be lost.
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            // Above the range of a signed 64-bit integer only a real can hold it.
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            else
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
            // An empty array that is not null stays a blob of length 0, distinct from NULL.
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(m_stmt, index, 0)
                                 : sqlite3_bind_blob64(m_stmt, index, bytes.constData(),
                                                       sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString:
            rc = bindText(m_stmt, index, *static_cast<const QString*>(value.constData()));
            break;
        default:
            rc = bindText(m_stmt, index, value.toString());
            break;
        }
    }
    if (rc != SQLITE_OK)
        throw SqliteError::fromConnection(m_db, rc, m_sql);
}

void SqliteStatement::bind(int index, const Json& value) {
    int rc = SQLITE_OK;
    switch (value.type()) {
    case Json::value_t::null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case Json::value_t::boolean:
        rc = sqlite3_bind_int(m_stmt, index, value.get<bool>() ? 1 : 0);
        break;
    case Json::value_t::number_integer:
        rc = sqlite3_bind_int64(m_stmt, index, value.get<std::int64_t>());
        break;
    case Json::value_t::number_float:
        rc = sqlite3_bind_double(m_stmt, index, value.get<double>());
        break;
    case Json::value_t::string: {
        const std::string& s = value.get_ref<const std::string&>();
        const bool ascii =
            std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii) {
            // Through QString, as any other text: broken UTF-8 is mended the same way.
            bind(index, storedValue(value));
            return;
        }
        // ASCII is already valid UTF-8, so SQLite borrows the string's own bytes without a copy.
        // The Json value must stay alive and unchanged until the statement is reset or the
        // parameter is bound again.
        rc = sqlite3_bind_text64(m_stmt, index, s.data(), sqlite3_uint64(s.size()), SQLITE_STATIC,
                                 SQLITE_UTF8);
        break;
    }
    // Arrays, objects and unsigned numbers come here. The JSON parser makes every non-negative
    // integer unsigned, so a plain 5 takes this path and -5 the one above. The inner bind() checks
    // its own result code.
    default:
        bind(index, storedValue(value));
        return;
    }
    if (rc != SQLITE_OK)
        throw SqliteError::fromConnection(m_db, rc, m_sql);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error's code and message are the connection's; take them before reset clears them.
    const StoreError error = SqliteError::fromConnection(m_db, rc, m_sql);
    reset();
    throw error;
}

void SqliteStatement::reset() noexcept {
    sqlite3_reset(m_stmt);
    // sqlite3_reset() alone keeps the bound values. Clearing them drops borrowed string pointers,
    // and a parameter not bound again reads as NULL instead of the last run's value.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant SqliteStatement::value(int column) const {
    // The stored type is asked before any read, because reading a column as another type may
    // convert it in place.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length, so that the count is of the UTF-8 bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        // SQLite answers a null pointer for an empty blob. QByteArray("") is empty but not null,
        // so bind() would write it back as a blob and not as NULL.
        return QVariant(size ? QByteArray(bytes, size) : QByteArray(""));
    }
    default:
        return {};
    }
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool SqliteStatement::isText(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

// Text that looks like a number gives nullopt, without SQLite's conversion. Integers beyond 2^53
// may be rounded: 9007199254740993 becomes 9007199254740992.
std::optional<double> SqliteStatement::storedNumber(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    default:
        return std::nullopt;
    }
}

// The view borrows SQLite's memory: it ends with the next step() or reset(), or a conversion of
// the column. Ask isText() first, since a number would be converted to text here.
QByteArrayView SqliteStatement::textBytes(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

} // namespace vorimo
