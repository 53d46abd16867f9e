#pragma once

#include "data/util/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// One login of the group as the server's user list gives it, read leniently.
struct GroupUser {
    std::optional<QString> name; // none when absent or empty
    QString userName;
    std::optional<QString> phone; // none when absent or empty
    QStringList roles;
    bool isActive = true;           // absent counts as active
    bool isLockedOut = false;       // absent counts as not locked out
    bool changeOnFirstLogon = true; // absent counts as true
    QString oid;                    // the id the edit path takes

    // The name, else the login.
    QString displayName() const { return name ? *name : userName; }
    static GroupUser fromJson(const Json& object);
};

// One role the server defines.
struct GroupRole {
    QString name;
    QString description;
    bool isAdministrative = false;
    static GroupRole fromJson(const Json& object);
};

// The two lists of the users answer: "users" and "roles", object elements only, in order.
QList<GroupUser> groupUsersOf(const Json& answer);
QList<GroupRole> groupRolesOf(const Json& answer);

} // namespace vorimo
