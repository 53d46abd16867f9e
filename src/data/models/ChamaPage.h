/*
 * Groups paid and scheduled payouts, the rotation and two totals into one value, filled from a
 * single JSON object by fromJson.
 */
#pragma once

#include "data/models/Payout.h"
#include "data/models/Rotation.h"
#include "data/util/Json.h"

#include <QList>

namespace vorimo {

// The merry-go-round page.
struct ChamaPage {
    QList<Payout> payouts{};
    QList<Payout> scheduled{};
    Rotation rotation{};
    double netPaid = 0.0; // totals.netPaid
    double fees = 0.0;    // totals.fees

    static ChamaPage fromJson(const Json& object);

    bool operator==(const ChamaPage&) const = default;
};

} // namespace vorimo
