#pragma once

#include "data/util/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorimo {

// One member's place in the merry-go-round cycle.
struct RotationMember {
    qint64 memberId = 0;
    QString memberName{};
    qint64 turns = 0; // payouts received
    bool isOwed = false;

    static RotationMember fromJson(const Json& object);

    bool operator==(const RotationMember&) const = default;
};

struct Rotation {
    qint64 cycle = 1;
    QList<RotationMember> members{};
    QStringList owed{}; // names of the members still owed a turn

    static Rotation fromJson(const Json& object);

    bool operator==(const Rotation&) const = default;
};

} // namespace vorimo
