#pragma once

#include <QList>
#include <QString>

#include <stdexcept>
#include <utility>

namespace vorimo {

// A programming error the caller can avoid (asking for a record kind that does not exist).
class StateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

enum class ColumnKind { Text, Real, Integer, Flag };

struct EntityColumn {
    QString name;
    ColumnKind kind;
};

// One of the ten record kinds exchanged with the server. Its first column is the business key.
struct EntityDef {
    QString table;  // table name, and the kind's key under "records" in exchange files
    QString label;  // user-facing plural name
    QString prefix; // short code in device-made keys
    QList<EntityColumn> columns;

    const QString& keyField() const { return columns.front().name; }
    bool hasColumn(const QString& name) const;
    // The kind of a column, or nullopt-like Text when absent: ask hasColumn first.
    ColumnKind kindOf(const QString& name) const;
};

// The ten kinds in processing order: members, contributions, loans, repayments, payouts,
// fines, expenses, loanApplications, welfareClaims, meetings.
const QList<EntityDef>& entities();

// The kind named exactly so; throws StateError("No element") for any other name.
const EntityDef& entity(const QString& table);
// The kind named exactly so, or nullptr.
const EntityDef* findEntity(const QString& table);

} // namespace vorimo
