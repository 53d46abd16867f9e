#pragma once

#include "data/util/Json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// A member's officer roles.
struct MemberRoles {
    bool chairperson = false;
    bool treasurer = false;
    bool secretary = false;
    bool administrator = false;

    static MemberRoles fromJson(const Json& object);
    // "Chairperson", "Treasurer", "Secretary", "Administrator" for the roles held, in that order.
    QStringList names() const;

    bool operator==(const MemberRoles&) const = default;
};

// A member row with the member's figures.
struct Member {
    std::optional<QString> userName{}; // the member's login, when there is one
    MemberRoles roles{};
    qint64 id = 0;
    QString fullName{};
    std::optional<QString> memberNumber{};
    std::optional<QString> phone{};
    bool hasLogin = false;
    double totalSaved = 0.0;
    double loanBalance = 0.0;
    double finesOutstanding = 0.0;
    qint64 chamaTurns = 0; // merry-go-round payouts received
    double chamaReceived = 0.0;
    double netPosition = 0.0;
    std::optional<double> loanLimit{};

    static Member fromJson(const Json& object);

    bool operator==(const Member&) const = default;
};

} // namespace vorimo
