#pragma once

#include "data/util/Json.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vorimo {

// The signed-in user's permission set, tested by key. A locked key is denied to everybody;
// otherwise an administrator passes every key and anyone else needs the key granted.
struct Permissions {
    QHash<QString, bool> values{}; // granted permissions by key
    bool isAdministrator = false;
    QSet<QString> locked{}; // denied to everybody, administrators included

    // Grants only the keys whose value is the boolean true: a text "true" or a 1 grants nothing.
    static Permissions fromJson(const Json& object, bool isAdministrator, const QStringList& lockedKeys);

    bool can(const QString& key) const;

    bool canViewMembers() const { return can(QStringLiteral("canViewMembers")); }
    bool canManageUsers() const { return can(QStringLiteral("canManageUsers")); }
    bool canRecordContributions() const { return can(QStringLiteral("canRecordContributions")); }
    bool canManageDocuments() const { return can(QStringLiteral("canManageDocuments")); }
    bool canManageMeetings() const { return can(QStringLiteral("canManageMeetings")); }
    bool canApproveWelfare() const { return can(QStringLiteral("canApproveWelfare")); }
    bool canDisburseLoans() const { return can(QStringLiteral("canDisburseLoans")); }
    bool canApproveLoans() const { return can(QStringLiteral("canApproveLoans")); }
    bool canKeepMeetingRecords() const { return can(QStringLiteral("canKeepMeetingRecords")); }
    bool canApplyAttendanceFines() const { return can(QStringLiteral("canApplyAttendanceFines")); }
    bool canManageLoans() const { return can(QStringLiteral("canManageLoans")); }
    bool canManageRoles() const { return can(QStringLiteral("canManageRoles")); }
    bool canManagePayouts() const { return can(QStringLiteral("canManagePayouts")); }

    bool operator==(const Permissions&) const = default;
};

} // namespace vorimo
