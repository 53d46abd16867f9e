#pragma once

#include "support/ForwardingStore.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace vorimo::test {

// A store that forwards to a real one and can be told to misbehave: fail a chosen write, or read
// a flag column of one row as NULL (as a store that keeps NULL flags would). It also counts the
// reads of each table, so tests can check that an operation reads every table only once.
class FaultyStore final : public ForwardingStore {
public:
    explicit FaultyStore(ChamaStore& inner)
        : ForwardingStore(inner) {}

    // The n-th write from now (1 = the next one) throws StoreError instead of writing.
    void failWrite(int n) { m_failIn = n; }
    // rows(table) answers a null QVariant in column for the row whose keyColumn equals key.
    void readAsNull(const QString& table, const QString& keyColumn, const QString& key,
                    const QString& column) {
        m_nulls.insert(table, {keyColumn, key.toUpper(), column});
    }
    int reads(const QString& table) const { return m_reads.value(table); }
    void resetReads() { m_reads.clear(); }

    QList<Row> rows(const QString& table) override {
        ++m_reads[table];
        QList<Row> out = ForwardingStore::rows(table);
        for (const Null& n : m_nulls.values(table))
            for (Row& row : out)
                if (row.value(n.keyColumn).toString().toUpper() == n.key)
                    row.insert(n.column, QVariant());
        return out;
    }
    // A scan reads through rows(), so that it is counted and sees the NULLs.
    using ForwardingStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        ChamaStore::scan(table, columns, visit);
    }
    qint64 insert(const QString& table, const Row& row) override {
        write();
        return ForwardingStore::insert(table, row);
    }
    void insertAll(const QString& table, const QList<Row>& rows) override {
        write();
        ForwardingStore::insertAll(table, rows);
    }
    void insertRecords(const QString& table, const std::vector<const Json*>& records,
                       const Row& extra) override {
        write();
        ForwardingStore::insertRecords(table, records, extra);
    }
    int update(const QString& table, const QString& keyColumn, const QString& key,
               const Row& values) override {
        write();
        return ForwardingStore::update(table, keyColumn, key, values);
    }
    int remove(const QString& table, const QString& keyColumn, const QString& key) override {
        write();
        return ForwardingStore::remove(table, keyColumn, key);
    }
    void setMeta(const QString& key, const QString& value) override {
        write();
        ForwardingStore::setMeta(key, value);
    }
    // What it reads differs from what the real store holds, whose count cannot tell: no count,
    // so every operation reads afresh (and its reads are counted).
    std::optional<quint64> changeCount() override { return std::nullopt; }

private:
    struct Null {
        QString keyColumn;
        QString key;
        QString column;
    };

    void write() {
        if (m_failIn > 0 && --m_failIn == 0)
            throw StoreError("injected write failure");
    }

    int m_failIn = 0;
    QMultiHash<QString, Null> m_nulls;
    QHash<QString, int> m_reads;
};

} // namespace vorimo::test
