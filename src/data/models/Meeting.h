/*
 * Holds one meeting as a plain value, with its status flags, register counts and texts, where an
 * optional field keeps "not given" apart from empty text. Until it is filled it has id 0, no date
 * and every flag off.
 */
#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

struct Meeting {
    std::optional<QString> code{};
    bool isHeld = false;      // status.isHeld
    bool isCancelled = false; // status.isCancelled
    bool finesApplied = false;
    qint64 registered = 0; // register rows recorded
    qint64 id = 0;
    QString title{};
    std::optional<QDateTime> date{};
    std::optional<QString> venue{};
    std::optional<QString> agenda{};
    std::optional<QString> minutes{};
    std::optional<QString> statusName{}; // status.name
    bool isScheduled = false;            // status.isScheduled
    qint64 present = 0;
    qint64 absent = 0;
    std::optional<QString> myAttendance{}; // the signed-in member's own attendance word

    static Meeting fromJson(const Json& object);

    // Compares member by member, so a change in one register count alone makes two meetings
    // unequal.
    bool operator==(const Meeting&) const = default;
};

} // namespace vorimo
