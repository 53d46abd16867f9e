#pragma once

#include "data/models/Meeting.h"
#include "data/models/MemberProfile.h"
#include "data/models/Rules.h"
#include "data/util/Json.h"

#include <optional>

namespace vorimo {

// The member's home summary. The profile's keys sit at the summary's top level.
struct MySummary {
    MemberProfile profile{};
    qint64 cycle = 1;                     // rotation.cycle
    qint64 myTurns = 0;                   // rotation.myTurns
    bool isOwed = false;                  // rotation.isOwed
    std::optional<Meeting> nextMeeting{}; // only when "nextMeeting" is an object
    std::optional<Rules> rules{};         // only when "rules" is an object

    static MySummary fromJson(const Json& object);

    bool operator==(const MySummary&) const = default;
};

} // namespace vorimo
