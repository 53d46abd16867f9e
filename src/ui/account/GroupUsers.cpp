/*
 * Turns the server's users answer into plain structs through JsonRead. The two list functions pick
 * an array by its key and pass the matching fromJson as the reader of one element.
 */
#include "ui/account/GroupUsers.h"

#include "data/util/JsonRead.h"

namespace vorimo {

GroupUser GroupUser::fromJson(const Json& object) {
    const JsonRead r(object);
    GroupUser user;
    user.name = r.strOrNull("name");
    user.userName = r.str("userName");
    user.phone = r.strOrNull("phone");
    user.roles = r.strings("roles");
    // The fallbacks of the three flags repeat the defaults in the struct, so a change to one needs
    // the same change in the other.
    user.isActive = r.flag("isActive", true);
    user.isLockedOut = r.flag("isLockedOut", false);
    user.changeOnFirstLogon = r.flag("changePasswordOnFirstLogon", true);
    user.oid = r.str("oid");
    return user;
}

GroupRole GroupRole::fromJson(const Json& object) {
    const JsonRead r(object);
    GroupRole role;
    role.name = r.str("name");
    role.description = r.str("description");
    role.isAdministrative = r.flag("isAdministrative");
    return role;
}

QList<GroupUser> groupUsersOf(const Json& answer) {
    return JsonRead(answer).list("users", GroupUser::fromJson);
}

QList<GroupRole> groupRolesOf(const Json& answer) {
    return JsonRead(answer).list("roles", GroupRole::fromJson);
}

} // namespace vorimo
