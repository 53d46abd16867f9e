#pragma once

#include "data/models/Payout.h"
#include "data/models/Rotation.h"
#include "data/offline/LocalSnapshot.h"

#include <QHash>
#include <QList>

namespace vorimo {

// The merry-go-round as the offline repository derives it from one snapshot: who has had how
// many turns, who is still owed one, and the payout records with their round numbers.
namespace LocalMerryGoRound {

// The active members in store order with their turns (paid payouts only). Every member below
// the highest count is owed; while all counts are equal nobody is. The cycle is the lowest
// count plus one (1 with no active member).
Rotation rotation(const LocalSnapshot& snapshot);

// The round of every paid payout: its place among all paid payouts by date, earliest first and
// an undated one before every dated one, counted from 1. Payouts of the same date keep store order.
QHash<qint64, qint64> rounds(const LocalSnapshot& snapshot);

// The records of the given payouts in the order given; paid ones carry their round from the
// rounds of the whole group, scheduled ones none.
QList<Payout> records(const LocalSnapshot& snapshot, const QList<const PayoutRow*>& rows);

// The payout with that row id, paid or scheduled. Throws ApiException 404 "Payout not found.".
const PayoutRow& find(const LocalSnapshot& snapshot, qint64 id);

} // namespace LocalMerryGoRound
} // namespace vorimo
