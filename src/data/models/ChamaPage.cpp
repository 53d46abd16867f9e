/*
 * Assembles the page from one JSON object, handing the payout lists and the rotation to their own
 * readers.
 */
#include "data/models/ChamaPage.h"

#include "data/util/JsonRead.h"

namespace vorimo {

ChamaPage ChamaPage::fromJson(const Json& object) {
    const JsonRead r(object);
    // The two sums sit one level down, in "totals", so they need a second reader.
    const Json totals = r.obj("totals");
    const JsonRead t(totals);
    return ChamaPage{
        .payouts = r.list("payouts", Payout::fromJson),
        .scheduled = r.list("scheduled", Payout::fromJson),
        .rotation = Rotation::fromJson(r.obj("rotation")),
        .netPaid = t.number("netPaid"),
        .fees = t.number("fees"),
    };
}

} // namespace vorimo
