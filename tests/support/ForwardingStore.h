#pragma once

#include "data/store/ChamaStore.h"

#include <memory>

namespace vorimo::test {

// A store that hands every call to another one unchanged, its write turn, write transactions,
// scans, change count and connections included: a test's wrapper derives from it and overrides
// only what it watches, so everything else runs the paths the program runs.
class ForwardingStore : public ChamaStore {
public:
    // Forwards to a store the caller keeps alive.
    explicit ForwardingStore(ChamaStore& inner)
        : m_inner(inner) {
        shareWriteTurn(m_inner.writeTurn());
    }
    // Forwards to a store it keeps alive itself.
    explicit ForwardingStore(std::shared_ptr<ChamaStore> inner)
        : m_owned(std::move(inner))
        , m_inner(*m_owned) {
        shareWriteTurn(m_inner.writeTurn());
    }

    ChamaStore& inner() const { return m_inner; }

    QString tenant() const override { return m_inner.tenant(); }
    QList<Row> rows(const QString& table) override { return m_inner.rows(table); }
    using ChamaStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        m_inner.scan(table, columns, visit);
    }
    qsizetype rowCountHint(const QString& table) override { return m_inner.rowCountHint(table); }
    qint64 insert(const QString& table, const Row& row) override { return m_inner.insert(table, row); }
    void insertAll(const QString& table, const QList<Row>& rows) override { m_inner.insertAll(table, rows); }
    void insertRecords(const QString& table, const std::vector<const Json*>& records,
                       const Row& extra) override {
        m_inner.insertRecords(table, records, extra);
    }
    int update(const QString& table, const QString& keyColumn, const QString& key,
               const Row& values) override {
        return m_inner.update(table, keyColumn, key, values);
    }
    int remove(const QString& table, const QString& keyColumn, const QString& key) override {
        return m_inner.remove(table, keyColumn, key);
    }
    std::optional<QString> meta(const QString& key) override { return m_inner.meta(key); }
    void setMeta(const QString& key, const QString& value) override { m_inner.setMeta(key, value); }
    QVariant value(const QString& table, const QString& keyColumn, const QString& key,
                   const QString& column) override {
        return m_inner.value(table, keyColumn, key, column);
    }
    // The other store's own connection, unwatched: a wrapper that watches work on other threads
    // wraps it.
    std::shared_ptr<ChamaStore> openConnection() const override { return m_inner.openConnection(); }
    std::optional<quint64> changeCount() override { return m_inner.changeCount(); }
    std::optional<quint64> outsideCommits() override { return m_inner.outsideCommits(); }
    void beginTransaction() override { m_inner.beginTransaction(); }
    void beginWriteTransaction() override { m_inner.beginWriteTransaction(); }
    void commitTransaction() override { m_inner.commitTransaction(); }
    void rollbackTransaction() override { m_inner.rollbackTransaction(); }

private:
    std::shared_ptr<ChamaStore> m_owned;
    ChamaStore& m_inner;
};

} // namespace vorimo::test
