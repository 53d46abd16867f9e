#pragma once

#include "data/models/GroupDocument.h"
#include "data/offline/LocalSnapshot.h"
#include "data/store/ChamaStore.h"

#include <QList>

namespace vorimo {

// The group's documents as one snapshot shows them to the signed-in login.
namespace LocalDocumentRecords {

// Officers see every document; anybody else only those not marked confidential. Newest first.
QList<const Row*> visible(const LocalSnapshot& snapshot);
// The visible document with that row id. Throws ApiException 404 "Document not found.", so a
// confidential document does not exist for a member.
const Row& find(const LocalSnapshot& snapshot, qint64 id);
// The records of the given rows in the order given, each with its category's place in the
// category list (0 when the name is no longer listed) and the meeting its code names, if any.
QList<GroupDocument> records(const LocalSnapshot& snapshot, const QList<const Row*>& rows);

} // namespace LocalDocumentRecords
} // namespace vorimo
