// Exchange: the record-by-record comparison of a store with another copy of the group.
#include "data/exchange/Exchange.h"

#include "data/exchange/UploadDoubt.h"
#include "data/util/KeyIndex.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace vorimo {
namespace {

// What one stored record is beside the document's record of the same key.
enum class Outcome : std::uint8_t { OnlyHere, FurtherHere, FurtherThere, Different, Same };

struct Finding {
    Outcome outcome = Outcome::Same;
    QString line; // the description listed, unless the two are the same
};

Finding compare(const QString& table, const Json& mine, const Json* theirs) {
    if (!theirs)
        return {Outcome::OnlyHere, Exchange::describe(table, mine)};
    const double rankHere = Exchange::rank(table, mine);
    const double rankThere = Exchange::rank(table, *theirs);
    if (rankHere > rankThere)
        return {Outcome::FurtherHere, Exchange::describe(table, mine)};
    if (rankThere > rankHere)
        return {Outcome::FurtherThere, Exchange::describe(table, *theirs)};
    if (auto d = Exchange::difference(table, mine, *theirs))
        return {Outcome::Different, Exchange::describe(table, mine) + QStringLiteral(" \u2014 ") + *d};
    return {};
}

} // namespace

ReconReport Exchange::recon(ChamaStore& store, const Json& document, const Clock& clock) {
    // The other side's records are compared where they lie in the document; only one not yet in
    // typed form is typed, one kind at a time, so the document is never held twice over. The
    // stored records stream past that index: each is compared as it is read and only its finding
    // is kept. Records of one key count once: the first keeps its place, the last is the one
    // compared. A stored key the document holds is told again by the document's number for it, so
    // only the keys the document lacks are indexed a second time.
    const Json& there = checkedRecords(document);
    // A record of a lost upload is compared with the document's copy of it, under that key.
    const UploadDoubt::Matches inDoubt = UploadDoubt::matches(store, document);
    ReconReport report;
    for (const EntityDef& e : entities()) {
        const QHash<QString, QString> copyKeys = inDoubt.value(e.table);
        const auto list = there.find(e.table.toStdString());
        const bool listed = list != there.end() && list->is_array();
        const std::size_t theirCount = listed ? list->size() : 0;

        KeyIndex theirKeys(theirCount);
        std::vector<const Json*> theirs;
        theirs.reserve(theirCount);
        std::deque<Json> typedCopies; // stays put as it grows
        if (listed)
            for (const Json& element : *list) {
                if (!element.is_object())
                    continue;
                const Json* rec = &element;
                if (!isRecord(e, element))
                    rec = &typedCopies.emplace_back(record(e, element));
                if (auto key = keyText(e, *rec)) {
                    const auto [number, fresh] = theirKeys.add(std::move(*key));
                    if (fresh)
                        theirs.push_back(rec);
                    else
                        theirs[number] = rec;
                }
            }

        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::vector<std::size_t> findingOfTheirs(theirs.size(), kNone); // also: which were matched
        KeyIndex onlyOurKeys;
        std::vector<std::size_t> findingOfOurs; // by number in onlyOurKeys
        std::vector<Finding> findings;
        findings.reserve(theirCount);
        const auto keep = [&findings](std::size_t& place, Finding finding) {
            if (place == kNone) {
                place = findings.size();
                findings.push_back(std::move(finding));
            } else {
                findings[place] = std::move(finding);
            }
        };
        // A document made from a copy of this group lists each kind in the store's own order, so
        // the key after the last one matched is tried first: it spares most lookups in an index
        // far larger than the processor's caches. Keys are distinct, so a match is what the
        // lookup would find.
        std::size_t nextOfTheirs = 0;
        scanRecords(store, e, [&](Json& mine, const RowCursor&) {
            auto key = keyText(e, mine);
            if (!key)
                return;
            if (!copyKeys.isEmpty())
                if (const auto copy = copyKeys.constFind(QString::fromStdString(*key));
                    copy != copyKeys.constEnd())
                    key = copy->toStdString();
            const std::optional<std::size_t> other =
                nextOfTheirs < theirKeys.size() && theirKeys.key(nextOfTheirs) == *key
                    ? std::optional(nextOfTheirs)
                    : theirKeys.find(*key);
            if (other) {
                nextOfTheirs = *other + 1;
                keep(findingOfTheirs[*other], compare(e.table, mine, theirs[*other]));
                return;
            }
            const auto [number, fresh] = onlyOurKeys.add(std::move(*key));
            if (fresh)
                findingOfOurs.push_back(kNone);
            keep(findingOfOurs[number], compare(e.table, mine, nullptr));
        });

        ReconSection section(e.label);
        section.hereCount = int(findings.size());
        section.thereCount = int(theirKeys.size());
        for (Finding& f : findings) {
            switch (f.outcome) {
            case Outcome::OnlyHere:
                section.onlyHere.append(std::move(f.line));
                continue;
            case Outcome::FurtherHere:
                section.furtherHere.append(std::move(f.line));
                break;
            case Outcome::FurtherThere:
                section.furtherThere.append(std::move(f.line));
                break;
            case Outcome::Different:
                section.different.append(std::move(f.line));
                break;
            case Outcome::Same:
                break;
            }
            ++section.inBoth;
        }
        for (std::size_t i = 0; i < theirs.size(); ++i)
            if (findingOfTheirs[i] == kNone)
                section.onlyThere.append(describe(e.table, *theirs[i]));
        report.sections.append(section);
    }
    report.checkedAt = clock.now();
    return report;
}

} // namespace vorimo
