#pragma once

#include "data/exchange/ReconReport.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// The result of one sync between the device's store and the group's server.
struct SyncOutcome {
    // Records the server created plus those it updated from the upload, and the records of an
    // earlier upload whose answer was lost that this sync found stored on the server.
    int sent = 0;
    int received = 0; // records inserted on the device from the server's file
    int updated = 0;  // records moved forward on the device
    int newCodes = 0; // device keys replaced by the server's keys
    // The server's import errors ("Server: ..."), then skipped key mappings, then the problems of
    // applying the server's file.
    QStringList problems;
    // One line per record settled by content alone, not by the server's word: taken as the copy
    // of what the device sent before an answer was lost, or sent again because it could not be
    // told from records on the server. Each names the record and what to check.
    QStringList notices;
    ReconReport report; // the device against the server's file after the sync
    // Why records were not uploaded; none when everything pending went up or nothing was pending.
    std::optional<QString> notSent;
};

} // namespace vorimo
