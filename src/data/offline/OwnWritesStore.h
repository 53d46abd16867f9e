#pragma once

#include "data/store/ChamaStore.h"

#include <deque>
#include <memory>
#include <optional>

namespace vorimo {

// A row of a record table that a write through this store inserted, changed or deleted.
struct OwnChange {
    QString table;
    qint64 id = 0;
};

// The group's store as the offline repository writes to it: every call goes to the store, and
// each write notes the row it reached and the store's change count around it, so that the
// repository can tell a change count moved only by its own writes (and read those rows again)
// from one moved by anything else. Shares the store's write turn.
class OwnWritesStore final : public ChamaStore {
public:
    explicit OwnWritesStore(std::shared_ptr<ChamaStore> inner);

    // The rows that writes through this store changed between the change counts `from` and `to`
    // (as changeCount() answered them), in the order written; none when anything else may have
    // changed the store between them (another connection's commit, a rollback, a write that
    // failed, or one whose rows it cannot name), or when it no longer remembers that far.
    std::optional<QList<OwnChange>> changesBetween(quint64 from, quint64 to) const;

    QString tenant() const override { return m_inner->tenant(); }
    QList<Row> rows(const QString& table) override { return m_inner->rows(table); }
    using ChamaStore::scan;
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        m_inner->scan(table, columns, visit);
    }
    qsizetype rowCountHint(const QString& table) override { return m_inner->rowCountHint(table); }
    qint64 insert(const QString& table, const Row& row) override;
    void insertAll(const QString& table, const QList<Row>& rows) override;
    void insertRecords(const QString& table, const std::vector<const Json*>& records,
                       const Row& extra) override;
    int update(const QString& table, const QString& keyColumn, const QString& key,
               const Row& values) override;
    int remove(const QString& table, const QString& keyColumn, const QString& key) override;
    std::optional<QString> meta(const QString& key) override { return m_inner->meta(key); }
    void setMeta(const QString& key, const QString& value) override;
    QVariant value(const QString& table, const QString& keyColumn, const QString& key,
                   const QString& column) override {
        return m_inner->value(table, keyColumn, key, column);
    }
    std::shared_ptr<ChamaStore> openConnection() const override { return m_inner->openConnection(); }
    std::optional<quint64> changeCount() override { return m_inner->changeCount(); }
    std::optional<quint64> outsideCommits() override { return m_inner->outsideCommits(); }
    void beginTransaction() override { m_inner->beginTransaction(); }
    void beginWriteTransaction() override { m_inner->beginWriteTransaction(); }
    void commitTransaction() override { m_inner->commitTransaction(); }
    void rollbackTransaction() override { m_inner->rollbackTransaction(); }

private:
    // One write: the change count before and after it, and the row it reached (none: unknown, or
    // not the only change between the counts).
    struct Step {
        std::optional<quint64> before;
        std::optional<quint64> after;
        std::optional<OwnChange> change;
    };
    // The store's counts at one moment: its change count and the commits from outside among them.
    struct Counts {
        std::optional<quint64> changes;
        std::optional<quint64> outside;
    };
    Counts counts();
    // The row of a record table whose key column holds the key; none for any other column or
    // table, where one key may name many rows.
    std::optional<qint64> rowOfKey(const QString& table, const QString& keyColumn, const QString& key);
    void note(const Counts& before, std::optional<OwnChange> change);

    std::shared_ptr<ChamaStore> m_inner;
    std::deque<Step> m_steps; // the latest writes, oldest first
};

} // namespace vorimo
