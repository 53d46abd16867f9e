#pragma once

#include "data/store/ChamaStore.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <thread>

namespace vorimo::test {

// A store that forwards to a real one and stops the process at a chosen point of an operation,
// so that a test can kill it exactly there: before the n-th write (insert, insertAll, update,
// remove, setMeta), before the outermost commit of a transaction that wrote, or just after it (a
// transaction that only read, as a consistent read of many tables is, passes by). When it stops
// it writes "paused <point>" on standard output and waits to be killed.
class PausingStore final : public ChamaStore {
public:
    // point: "write:<n>", "commit", "committed" or "none".
    PausingStore(ChamaStore& inner, QString point)
        : m_inner(inner)
        , m_point(std::move(point)) {
        if (m_point.startsWith(QLatin1String("write:")))
            m_pauseAtWrite = m_point.mid(6).toInt();
    }

    int writes() const { return m_writes; }

    QString tenant() const override { return m_inner.tenant(); }
    QList<Row> rows(const QString& table) override { return m_inner.rows(table); }
    using ChamaStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        m_inner.scan(table, columns, visit);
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
    void beginTransaction() override {
        if (m_depth++ == 0)
            m_writesAtBegin = m_writes;
        m_inner.beginTransaction();
    }
    void commitTransaction() override {
        const bool outermostWrite = --m_depth == 0 && m_writes > m_writesAtBegin;
        if (outermostWrite && m_point == QLatin1String("commit"))
            pause();
        m_inner.commitTransaction();
        if (outermostWrite && m_point == QLatin1String("committed"))
            pause();
    }
    void rollbackTransaction() override {
        --m_depth;
        m_inner.rollbackTransaction();
    }

private:
    void write() {
        if (++m_writes == m_pauseAtWrite)
            pause();
    }

    [[noreturn]] void pause() const {
        std::printf("paused %s\n", qPrintable(m_point));
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    ChamaStore& m_inner;
    QString m_point;
    int m_pauseAtWrite = 0;
    int m_writes = 0;
    int m_depth = 0;
    int m_writesAtBegin = 0; // writes before the outermost open transaction began
};

} // namespace vorimo::test
