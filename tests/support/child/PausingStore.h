#pragma once

#include "support/ForwardingStore.h"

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
class PausingStore final : public ForwardingStore {
public:
    // point: "write:<n>", "commit", "committed" or "none".
    PausingStore(ChamaStore& inner, QString point)
        : ForwardingStore(inner)
        , m_point(std::move(point)) {
        if (m_point.startsWith(QLatin1String("write:")))
            m_pauseAtWrite = m_point.mid(6).toInt();
    }

    int writes() const { return m_writes; }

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
    void beginTransaction() override {
        began();
        ForwardingStore::beginTransaction();
    }
    void beginWriteTransaction() override {
        began();
        ForwardingStore::beginWriteTransaction();
    }
    void commitTransaction() override {
        const bool outermostWrite = --m_depth == 0 && m_writes > m_writesAtBegin;
        if (outermostWrite && m_point == QLatin1String("commit"))
            pause();
        ForwardingStore::commitTransaction();
        if (outermostWrite && m_point == QLatin1String("committed"))
            pause();
    }
    void rollbackTransaction() override {
        --m_depth;
        ForwardingStore::rollbackTransaction();
    }

private:
    void began() {
        if (m_depth++ == 0)
            m_writesAtBegin = m_writes;
    }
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

    QString m_point;
    int m_pauseAtWrite = 0;
    int m_writes = 0;
    int m_depth = 0;
    int m_writesAtBegin = 0; // writes before the outermost open transaction began
};

} // namespace vorimo::test
