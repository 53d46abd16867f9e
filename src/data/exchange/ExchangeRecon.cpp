// Exchange: the record-by-record comparison of a store with another copy of the group.
#include "data/exchange/Exchange.h"

#include <QHash>

namespace vorimo {
namespace {

// Records by key, in the order their keys first appear; a repeated key keeps its first place
// and takes the later record.
struct Keyed {
    QStringList order;
    QHash<QString, Json> byKey;

    void add(const QString& key, Json record) {
        if (!byKey.contains(key))
            order.append(key);
        byKey.emplace(key, std::move(record));
    }
};

} // namespace

ReconReport Exchange::recon(ChamaStore& store, const Json& document, const Clock& clock) {
    // The other side is typed one kind at a time (each record moving into its side's index), so
    // the whole document is never held twice over.
    const Json& there = checkedRecords(document);
    ReconReport report;
    for (const EntityDef& e : entities()) {
        Keyed here;
        scanRecords(store, e, [&](Json rec, const RowCursor&) {
            if (auto key = keyOf(e, rec))
                here.add(*key, std::move(rec));
        });
        Keyed other;
        QList<Json> theirs = recordsOf(there, e);
        for (Json& rec : theirs)
            if (auto key = keyOf(e, rec))
                other.add(*key, std::move(rec));
        theirs.clear();

        ReconSection section(e.label);
        section.hereCount = int(here.order.size());
        section.thereCount = int(other.order.size());
        for (const QString& key : here.order) {
            const Json& mine = here.byKey[key];
            const auto theirs = other.byKey.constFind(key);
            if (theirs == other.byKey.constEnd()) {
                section.onlyHere.append(describe(e.table, mine));
                continue;
            }
            ++section.inBoth;
            const double rankHere = rank(e.table, mine);
            const double rankThere = rank(e.table, *theirs);
            if (rankHere > rankThere)
                section.furtherHere.append(describe(e.table, mine));
            else if (rankThere > rankHere)
                section.furtherThere.append(describe(e.table, *theirs));
            else if (auto d = difference(e.table, mine, *theirs))
                section.different.append(describe(e.table, mine) + QStringLiteral(" \u2014 ") + *d);
        }
        for (const QString& key : other.order)
            if (!here.byKey.contains(key))
                section.onlyThere.append(describe(e.table, other.byKey[key]));
        report.sections.append(section);
    }
    report.checkedAt = clock.now();
    return report;
}

} // namespace vorimo
