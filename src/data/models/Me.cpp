/*
 * Builds the signed-in user from JSON and answers small questions about the name and the rights.
 */
#include "data/models/Me.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Me Me::fromJson(const Json& object) {
    const JsonRead r(object);
    // Read ahead because it is needed twice: as a field and as an input to the permissions.
    const bool isAdministrator = r.flag("isAdministrator");
    return Me{
        .isPlatformAdmin = r.flag("isPlatformAdmin"),
        .userName = r.str("userName"),
        .displayName = r.str("displayName"),
        .roles = r.strings("roles"),
        .isAdministrator = isAdministrator,
        .isOfficer = r.flag("isOfficer"),
        .isMember = r.flag("isMember"),
        .permissions =
            Permissions::fromJson(r.obj("permissions"), isAdministrator, r.strings("lockedPermissions")),
        .chama = Chama::fromJson(r.obj("chama")),
        .memberNumber = r.strOrNull("memberNumber"),
        .mustChangePassword = r.flag("mustChangePassword"),
        .tenant = r.strOrNull("tenant"),
        .isLocal = false,
    };
}

// "Jane Wanjiru" gives "Jane"; a name without a blank comes back whole.
QString Me::firstName() const {
    // Split at single blanks, so a leading blank gives an empty first piece.
    return displayName.section(QLatin1Char(' '), 0, 0);
}

// An administrator passes at once, without the permission being looked up.
bool Me::canImportData() const {
    return isAdministrator || permissions.can(QStringLiteral("canImportData"));
}

} // namespace vorimo
