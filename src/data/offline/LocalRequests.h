#pragma once

#include "data/offline/LocalSnapshot.h"
#include "data/store/ChamaStore.h"

#include <QString>

#include <optional>

namespace vorimo {

// What the offline repository's members' requests (loan applications, welfare claims) share:
// the member who files one and deciding on it.
namespace LocalRequests {

// The signed-in login's member, for what a member does or sees as one (filing a request, the
// own summary). Throws ApiException 403 "Your account is not linked to a member.".
qint64 linkedMember(const LocalSnapshot& s);

// Refuses a decision, in this order: on a request no longer "Submitted" (422
// "<code> has already been decided."), then a rejection without a reason (422
// "Give a reason for rejecting.").
void checkDecision(const QString& code, const QString& status, bool approve,
                   const std::optional<QString>& notes);

// The columns a decision writes: status, the notes as given (or NULL) and the stamp.
Row decision(bool approve, const std::optional<QString>& notes, const QString& stamp);

} // namespace LocalRequests
} // namespace vorimo
