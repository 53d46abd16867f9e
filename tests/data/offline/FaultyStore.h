#pragma once

#include "data/store/ChamaStore.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace vorimo::test {

// A store that forwards to a real one and can be told to misbehave: fail a chosen write, or read
// a flag column of one row as NULL (as a store that keeps NULL flags would). It also counts the
// reads of each table, so tests can check that an operation reads every table only once.
class FaultyStore final : public ChamaStore {
public:
    explicit FaultyStore(ChamaStore& inner)
        : m_inner(inner) {}

    // The n-th write from now (1 = the next one) throws StoreError instead of writing.
    void failWrite(int n) { m_failIn = n; }
    // rows(table) answers a null QVariant in column for the row whose keyColumn equals key.
    void readAsNull(const QString& table, const QString& keyColumn, const QString& key,
                    const QString& column) {
        m_nulls.insert(table, {keyColumn, key.toUpper(), column});
    }
    int reads(const QString& table) const { return m_reads.value(table); }
    void resetReads() { m_reads.clear(); }

    QString tenant() const override { return m_inner.tenant(); }
    QList<Row> rows(const QString& table) override {
        ++m_reads[table];
        QList<Row> out = m_inner.rows(table);
        for (const Null& n : m_nulls.values(table))
            for (Row& row : out)
                if (row.value(n.keyColumn).toString().toUpper() == n.key)
                    row.insert(n.column, QVariant());
        return out;
    }
    qint64 insert(const QString& table, const Row& row) override {
        write();
        return m_inner.insert(table, row);
    }
    void insertAll(const QString& table, const QList<Row>& rows) override {
        write();
        m_inner.insertAll(table, rows);
    }
    int update(const QString& table, const QString& keyColumn, const QString& key,
               const Row& values) override {
        write();
        return m_inner.update(table, keyColumn, key, values);
    }
    int remove(const QString& table, const QString& keyColumn, const QString& key) override {
        write();
        return m_inner.remove(table, keyColumn, key);
    }
    std::optional<QString> meta(const QString& key) override { return m_inner.meta(key); }
    void setMeta(const QString& key, const QString& value) override {
        write();
        m_inner.setMeta(key, value);
    }
    QVariant value(const QString& table, const QString& keyColumn, const QString& key,
                   const QString& column) override {
        return m_inner.value(table, keyColumn, key, column);
    }
    void beginTransaction() override { m_inner.beginTransaction(); }
    void commitTransaction() override { m_inner.commitTransaction(); }
    void rollbackTransaction() override { m_inner.rollbackTransaction(); }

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

    ChamaStore& m_inner;
    int m_failIn = 0;
    QMultiHash<QString, Null> m_nulls;
    QHash<QString, int> m_reads;
};

} // namespace vorimo::test
