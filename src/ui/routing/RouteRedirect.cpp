/*
 * Decides where a user may be, given the sign-in state: a path to go to instead, or nothing to
 * stay. The checks run from the top and the first that applies wins, so later ones rely on a
 * signed-in user with no password change due who is no platform admin.
 */
#include "ui/routing/RouteRedirect.h"

#include "ui/routing/RouteMatch.h"

namespace vorimo {
namespace {

// Confines the user to one page; being there already gives no redirect, which keeps it from
// looping.
std::optional<QString> only(const QString& path, const QString& allowed) {
    if (path == allowed)
        return std::nullopt;
    return allowed;
}

} // namespace

std::optional<QString> redirectFor(const AuthState& state, const QString& location) {
    // Rules compare the path alone, so a query does not change the outcome.
    const QString path = locationPath(location);
    const QString splash = QStringLiteral("/splash");
    const QString login = QStringLiteral("/login");
    const QString home = QStringLiteral("/home");
    const QString profile = QStringLiteral("/profile");

    if (state.isRestoring())
        return only(path, splash); // 1, 2
    const SignedIn* signedIn = state.signedIn();
    if (!signedIn)
        return only(path, login); // 3, 4
    const Me& me = signedIn->me;
    if (me.mustChangePassword)
        return only(path, QStringLiteral("/change-password")); // 5, 6
    if (me.isPlatformAdmin)
        return only(path, QStringLiteral("/platform")); // 7, 8

    // Administrators count as officers in the rules below.
    const bool officer = me.isOfficer || me.isAdministrator;
    if (path == QLatin1String("/platform"))
        return home; // 9
    if (path == QLatin1String("/users") && !me.permissions.canManageUsers())
        return profile; // 10
    if (path == splash || path == login)
        return home; // 11, 12
    if (!officer && path == QLatin1String("/members"))
        return home; // 13
    if (!officer && path.startsWith(QLatin1String("/member/")))
        return home; // 14
    if (officer && !me.permissions.canViewMembers() && path.startsWith(QLatin1String("/members")))
        return home; // 15
    if (path == QLatin1String("/recon") && (!me.isLocal || !officer))
        return profile;  // 16
    return std::nullopt; // 17
}

} // namespace vorimo
