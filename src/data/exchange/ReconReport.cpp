/*
 * Derives the verdict and totals from the sections' lists on each call, storing nothing.
 */
#include "data/exchange/ReconReport.h"

#include <algorithm>

namespace vorimo {

bool ReconReport::atPar() const {
    // A report without sections is at par, since all_of accepts an empty range.
    return std::all_of(sections.begin(), sections.end(), [](const ReconSection& s) { return s.atPar(); });
}

int ReconReport::onlyOnPhone() const {
    int n = 0;
    // A section with 2 records only here and 1 further here adds 3.
    for (const ReconSection& s : sections)
        n += int(s.onlyHere.size() + s.furtherHere.size());
    return n;
}

int ReconReport::onlyOnServer() const {
    int n = 0;
    for (const ReconSection& s : sections)
        n += int(s.onlyThere.size() + s.furtherThere.size());
    return n;
}

int ReconReport::differences() const {
    int n = 0;
    for (const ReconSection& s : sections)
        n += int(s.different.size());
    return n;
}

} // namespace vorimo
