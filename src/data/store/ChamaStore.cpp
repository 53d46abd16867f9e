/*
 * Supplies the parts of the store that need no knowledge of how rows are kept, building them on
 * `rows`, `insertAll` and `update`. JSON records become rows of plain values, a scan presents rows
 * one at a time through a cursor, and a key rename carries the references in other tables along.
 * Writes that must succeed together run under `StoreTransaction`, which rolls back unless it was
 * committed.
 */
#include "data/store/ChamaStore.h"

#include "data/store/EntityDef.h"
#include "data/store/StoreSchema.h"
#include "data/util/NumberText.h"

namespace vorimo {
namespace {

// A cursor over rows already read as maps.
class MapCursor final : public RowCursor {
public:
    // Keeps a reference to the list, which must outlive the cursor. `setRow` must be called before
    // a value is read.
    explicit MapCursor(const QStringList& columns)
        : m_columns(columns) {}

    void setRow(const Row& row) { m_row = &row; }
    QVariant value(int column) const override {
        // An out-of-range index reads as null, which includes the -1 that `RowCursor::column`
        // gives for an unknown name.
        if (column < 0 || column >= m_columns.size())
            return {};
        return m_row->value(m_columns.at(column));
    }

private:
    const QStringList& m_columns;
    const Row* m_row = nullptr;
};

} // namespace

QVariant storedValue(const Json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    // Must come before the signed test, which is also true for unsigned numbers: a value above the
    // signed 64-bit maximum would otherwise turn negative.
    if (v.is_number_unsigned())
        return QVariant::fromValue(static_cast<qulonglong>(v.get<std::uint64_t>()));
    if (v.is_number_integer())
        return QVariant::fromValue(static_cast<qlonglong>(v.get<std::int64_t>()));
    if (v.is_number_float())
        return v.get<double>();
    if (v.is_string())
        return QString::fromStdString(v.get_ref<const std::string&>());
    if (v.is_null())
        return {};
    // Arrays and objects are kept as their JSON text.
    return QString::fromStdString(v.dump());
}

// Rows are all built before the insert, so a record that is not an object stops the call with
// nothing written. Fields in `extra` replace those of the same name in a record.
void ChamaStore::insertRecords(const QString& table, const std::vector<const Json*>& records,
                               const Row& extra) {
    QList<Row> rows;
    rows.reserve(qsizetype(records.size()));
    for (const Json* record : records) {
        if (!record->is_object())
            throw StoreError("A record to insert into " + table.toStdString() + " is not an object.");
        Row row;
        for (auto it = record->begin(); it != record->end(); ++it)
            row.insert(QString::fromStdString(it.key()), storedValue(it.value()));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            row.insert(it.key(), it.value());
        rows.append(std::move(row));
    }
    insertAll(table, rows);
}

// Keeps "not stored" apart from false. Among numbers only 1 is true, so 0, 2 and 0.5 are all
// false.
std::optional<bool> storedFlag(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong() == 1;
    case QMetaType::Double:
        return v.toDouble() == 1.0;
    default:
        return false; // text, bytes: not a flag
    }
}

QString RowCursor::text(int column) const {
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::Double && !v.isNull())
        return NumberText::of(v.toDouble());
    return v.toString();
}

// Empty means that this cursor offers no direct view, not that the column is null. `storedNumber`
// below follows the same rule.
std::optional<QByteArrayView> RowCursor::utf8(int) const {
    return std::nullopt;
}

std::optional<double> RowCursor::storedNumber(int) const {
    return std::nullopt;
}

std::optional<bool> RowCursor::flag(int column) const {
    return storedFlag(value(column));
}

// The position follows the schema's column order, so it fits a scan of all columns. A scan given
// its own column list is numbered by that list instead.
int RowCursor::column(const QString& table, const QString& name) {
    return int(StoreSchema::columns(table).indexOf(name));
}

void ChamaStore::scan(const QString& table, const std::function<void(const RowCursor&)>& visit) {
    scan(table, StoreSchema::columns(table), visit); // refuses a table outside the schema
}

void ChamaStore::scan(const QString& table, const QStringList& columns,
                      const std::function<void(const RowCursor&)>& visit) {
    // Names are checked before reading, so a wrong column is refused even when the table is empty.
    StoreSchema::requireTable(table);
    for (const QString& c : columns)
        StoreSchema::requireColumn(table, c);
    const QList<Row> all = rows(table);
    // One cursor serves all rows, so a visitor must not keep it after its call returns.
    MapCursor cursor(columns);
    for (const Row& row : all) {
        cursor.setRow(row);
        visit(cursor);
    }
}

void ChamaStore::renameKey(const QString& table, const QString& oldKey, const QString& newKey) {
    const EntityDef& def = entity(table);
    const QString keyColumn = def.keyField();

    // A rename that stopped half-way would leave references to a key nobody holds.
    StoreTransaction tx(*this);
    update(table, keyColumn, oldKey, Row{{keyColumn, newKey}});

    const auto carry = [&](const QString& referring, const QString& column) {
        update(referring, column, oldKey, Row{{column, newKey}});
    };
    if (table == QLatin1String("members")) {
        for (const EntityDef& other : entities())
            if (other.table != table && other.hasColumn(QStringLiteral("memberNumber")))
                carry(other.table, QStringLiteral("memberNumber"));
        // The logins are named explicitly, in addition to the entities found by their column.
        carry(QStringLiteral("users"), QStringLiteral("memberNumber"));
    } else if (table == QLatin1String("meetings")) {
        carry(QStringLiteral("documents"), QStringLiteral("meetingCode"));
    } else if (table == QLatin1String("loans")) {
        for (const EntityDef& other : entities())
            if (other.hasColumn(QStringLiteral("loanCode")))
                carry(other.table, QStringLiteral("loanCode"));
    }
    tx.commit();
}

StoreTransaction::StoreTransaction(ChamaStore& store, Lock lock)
    : m_store(store) {
    // If beginning throws, the destructor does not run, so no rollback is tried for a transaction
    // that never opened.
    if (lock == Lock::AtOnce)
        m_store.beginWriteTransaction();
    else
        m_store.beginTransaction();
}

StoreTransaction::~StoreTransaction() {
    if (!m_open)
        return;
    try {
        m_store.rollbackTransaction();
    } catch (...) {
        // A destructor must not throw; a failed rollback leaves SQLite to undo on close.
    }
}

void StoreTransaction::commit() {
    if (!m_open)
        return;
    m_store.commitTransaction();
    // Cleared only after the commit succeeded: if it throws, the destructor still rolls back. A
    // second `commit` does nothing.
    m_open = false;
}

} // namespace vorimo
