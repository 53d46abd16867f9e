#pragma once

#include "data/models/Fine.h"
#include "data/models/LoanApplication.h"
#include "data/models/Meeting.h"
#include "data/models/Member.h"
#include "data/models/MemberProfile.h"
#include "data/models/WelfareClaim.h"
#include "data/offline/LocalSnapshot.h"

#include <optional>

namespace vorimo {

// Records of applications, welfare claims, fines, meetings and whole member profiles, made from
// one snapshot's rows the way the group's server describes them.
namespace LocalRecords {

// The application with the applicant's figures as given (LocalFigures::member of the applicant);
// the loan limit is shown, never enforced.
LoanApplication application(const ApplicationRow& row, const Member& applicant);
WelfareClaim claim(const LocalSnapshot& snapshot, const ClaimRow& row);
Fine fine(const FineRow& row);
// Offline there is no attendance register: the counts are always zero.
Meeting meeting(const MeetingRow& row);

// The meeting with that row id. Throws ApiException 404 "Meeting not found.".
const MeetingRow& findMeeting(const LocalSnapshot& snapshot, qint64 id);
// The code of the meeting with that id, none for none; throws as findMeeting does.
std::optional<QString> meetingCode(const LocalSnapshot& snapshot, std::optional<qint64> id);

// The member with every record of the member: contributions, loans, repayments and paid payouts
// newest first; fines, welfare claims and applications oldest first.
// Throws ApiException 404 "Member not found.".
MemberProfile profile(const LocalSnapshot& snapshot, qint64 memberId);

} // namespace LocalRecords
} // namespace vorimo
