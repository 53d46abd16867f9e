// Exchange: the record-by-record comparison of a store with another copy of the group.
#include "data/exchange/Exchange.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorimo {
namespace {

// Records by key (keyText), in the order their keys first appear; a repeated key keeps its first
// place and takes the later record. Held is the record itself or a pointer to it.
template <class Held> class Keyed final {
public:
    explicit Keyed(std::size_t expected) {
        m_index.reserve(expected);
        m_entries.reserve(expected);
    }

    void add(std::string key, Held record) {
        const auto [it, fresh] = m_index.try_emplace(std::move(key), m_entries.size());
        if (fresh)
            m_entries.emplace_back(&it->first, std::move(record));
        else
            m_entries[it->second].second = std::move(record);
    }
    const Held* find(const std::string& key) const {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    // Key and record, in the order of first appearance.
    const std::vector<std::pair<const std::string*, Held>>& entries() const { return m_entries; }

private:
    std::unordered_map<std::string, std::size_t> m_index; // nodes stay put: entries point at keys
    std::vector<std::pair<const std::string*, Held>> m_entries;
};

} // namespace

ReconReport Exchange::recon(ChamaStore& store, const Json& document, const Clock& clock) {
    // The other side's records are compared where they lie in the document; only one not yet in
    // typed form is typed, one kind at a time, so the document is never held twice over.
    const Json& there = checkedRecords(document);
    ReconReport report;
    for (const EntityDef& e : entities()) {
        const auto list = there.find(e.table.toStdString());
        const bool listed = list != there.end() && list->is_array();
        const std::size_t theirCount = listed ? list->size() : 0;

        Keyed<Json> here(theirCount);
        scanRecords(store, e, [&](Json rec, const RowCursor&) {
            if (auto key = keyText(e, rec))
                here.add(std::move(*key), std::move(rec));
        });
        Keyed<const Json*> other(theirCount);
        std::deque<Json> typedCopies; // stays put as it grows
        if (listed)
            for (const Json& element : *list) {
                if (!element.is_object())
                    continue;
                const Json* rec = &element;
                if (!isRecord(e, element))
                    rec = &typedCopies.emplace_back(record(e, element));
                if (auto key = keyText(e, *rec))
                    other.add(std::move(*key), rec);
            }

        ReconSection section(e.label);
        section.hereCount = int(here.entries().size());
        section.thereCount = int(other.entries().size());
        for (const auto& [key, mine] : here.entries()) {
            const Json* const* found = other.find(*key);
            if (!found) {
                section.onlyHere.append(describe(e.table, mine));
                continue;
            }
            const Json& theirs = **found;
            ++section.inBoth;
            const double rankHere = rank(e.table, mine);
            const double rankThere = rank(e.table, theirs);
            if (rankHere > rankThere)
                section.furtherHere.append(describe(e.table, mine));
            else if (rankThere > rankHere)
                section.furtherThere.append(describe(e.table, theirs));
            else if (auto d = difference(e.table, mine, theirs))
                section.different.append(describe(e.table, mine) + QStringLiteral(" \u2014 ") + *d);
        }
        for (const auto& [key, theirs] : other.entries())
            if (!here.find(*key))
                section.onlyThere.append(describe(e.table, *theirs));
        report.sections.append(section);
    }
    report.checkedAt = clock.now();
    return report;
}

} // namespace vorimo
