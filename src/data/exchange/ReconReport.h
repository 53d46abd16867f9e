#pragma once

#include "data/exchange/ReconSection.h"

#include <QDateTime>
#include <QList>

namespace vorimo {

// A record-by-record comparison of a store with an exchange document: one section per record
// kind, in the kinds' processing order.
struct ReconReport {
    QList<ReconSection> sections;
    QDateTime checkedAt; // local time of the comparison

    bool atPar() const;
    // What this device would still send: records only here or further along here.
    int onlyOnPhone() const;
    // What this device would still receive: records only there or further along there.
    int onlyOnServer() const;
    // Records of equal rank that still differ.
    int differences() const;
};

} // namespace vorimo
